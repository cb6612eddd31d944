// The skin screen: the display order, unlocking by stars (on first show), by ads (each ad stored at
// once) and by coins, a locked choice that never becomes current, the carousel following the
// current skin, and the list scrolled to the choice except for the last skin.
#include <set>

#include "engine/core/Random.h"
#include "engine/res/Instantiate.h"
#include "game/data/GameSaver.h"
#include "game/data/RecordJson.h"
#include "game/ui/menus/RandomPreview.h"
#include "game/ui/menus/SkinCollectionPanel.h"
#include "tests/game/ui/menus/MenusTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

class Skins : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    eng::RecyclingScroller::SetCellFactory(
        [](eng::GameObject* cellTemplate, eng::Transform* parent) { return eng::Instantiate(cellTemplate, parent); });
  }
  void TearDown() override {
    eng::RecyclingScroller::SetCellFactory(nullptr);
    MenuTest::TearDown();
  }
  SkinCollectionPanel* OpenSkins() {
    LoadScene("Menu");
    auto* panel = dynamic_cast<SkinCollectionPanel*>(PanelManager::Instance()->OpenPanel("SkinCollectionPanel"));
    Frames(4);  // the current skin is selected two frames after the screen shows
    return panel;
  }
  /// The shown cell's slot of a skin id (scrolling it into view first).
  SkinSlot* SlotOf(SkinCollectionPanel* panel, int skinId) {
    const int idx = panel->IndexOf(skinId);
    panel->_scroller->JumpToDataIndex(idx, 0.5f, 0.5f);
    eng::GameObject* cell = panel->_scroller->GetShownCell(idx);
    return cell ? cell->GetComponent<SkinSlot>() : nullptr;
  }
  void SetCoins(int coins) {
    data->DecreaseCoin(data->GetCoin(), "test");
    data->IncreaseCoin(coins, "test");
  }
  /// The first skin of the sheet with the given route.
  static const SkinSheet* FirstSkin(bool byAds) {
    for (const auto& [id, row] : SkinSheet::GetDictionary())
      if (id != 0 && (row.numberOfAdsToUnlock > 0) == byAds) return &row;
    return nullptr;
  }
};

TEST_F(Skins, TheListOrdersByStarsThenAdsThenPrice) {
  std::vector<SkinSheet> order = SkinCollectionPanel::DisplayOrder();
  ASSERT_EQ(order.size(), SkinSheet::GetDictionary().size());
  for (std::size_t i = 1; i < order.size(); ++i) {
    const SkinSheet &a = order[i - 1], &b = order[i];
    SCOPED_TRACE(a.skinName + " before " + b.skinName);
    ASSERT_GE(a.starsToUnlock, b.starsToUnlock);
    if (a.starsToUnlock == b.starsToUnlock) {
      ASSERT_LE(a.numberOfAdsToUnlock, b.numberOfAdsToUnlock);
      if (a.numberOfAdsToUnlock == b.numberOfAdsToUnlock) ASSERT_LE(a.coinPrice, b.coinPrice);
    }
  }
}

TEST_F(Skins, AStarSkinUnlocksWhenItsSlotShowsOnceTheStarsAreWon) {
  const SkinSheet* star = FirstSkin(false);
  ASSERT_NE(star, nullptr);
  ASSERT_GT(star->starsToUnlock, 3);
  SkinCollectionPanel* panel = OpenSkins();
  ASSERT_NE(panel, nullptr);
  SkinSlot* slot = SlotOf(panel, star->id);
  ASSERT_NE(slot, nullptr);
  EXPECT_FALSE(data->IsSkinUnlocked(star->id));
  EXPECT_TRUE(slot->lockIcon->activeSelf());
  EXPECT_FALSE(slot->adsButton->gameObject()->activeSelf());
  EXPECT_EQ(slot->resourceText->text, "0/" + std::to_string(star->starsToUnlock) + " <sprite=2>");
  slot->ResourceButton();  // not enough stars: the hint, nothing unlocked
  EXPECT_TRUE(PanelManager::Instance()->IsPanelActive("NPCReward"));
  EXPECT_FALSE(data->IsSkinUnlocked(star->id));
  // Win the stars: the next binding of the slot unlocks it without a tap and shows no buttons.
  for (int level = 0; level * 3 < star->starsToUnlock; ++level) {
    data->progress().OpenLevel(level);
    data->SetStarsAtLevel(level, 3);
  }
  panel->_scroller->ReloadData(true);
  slot = SlotOf(panel, star->id);
  ASSERT_NE(slot, nullptr);
  EXPECT_TRUE(data->IsSkinUnlocked(star->id));
  EXPECT_FALSE(slot->lockIcon->activeSelf());
  EXPECT_FALSE(slot->resourceButton->gameObject()->activeSelf());
  // The progress outlives a World: leave no stars for the next test.
  for (int level = 0; level * 3 < star->starsToUnlock; ++level) data->SetStarsAtLevel(level, 0);
}

TEST_F(Skins, CoinsUnlockAnAdsSkinOnceAndTooFewCoinsSpendNothing) {
  const SkinSheet* skin = FirstSkin(true);
  ASSERT_NE(skin, nullptr);
  SkinCollectionPanel* panel = OpenSkins();
  SkinSlot* slot = SlotOf(panel, skin->id);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->resourceText->text, std::to_string(skin->coinPrice) + " <sprite=1>");
  SetCoins(skin->coinPrice - 1);
  slot->ResourceButton();
  EXPECT_EQ(data->GetCoin(), skin->coinPrice - 1);
  EXPECT_FALSE(data->IsSkinUnlocked(skin->id));
  SetCoins(skin->coinPrice + 10);
  slot->ResourceButton();
  slot->ResourceButton();  // a double tap charges once
  EXPECT_EQ(data->GetCoin(), 10);
  EXPECT_TRUE(data->IsSkinUnlocked(skin->id));
  EXPECT_FALSE(slot->resourceButton->gameObject()->activeSelf());
  EXPECT_FALSE(slot->adsButton->gameObject()->activeSelf());
}

TEST_F(Skins, WatchedAdsAreStoredOneByOneAndTheLastUnlocks) {
  const SkinSheet* skin = FirstSkin(true);
  ASSERT_NE(skin, nullptr);
  ASSERT_GE(skin->numberOfAdsToUnlock, 3);
  InstantAds ads;
  AdService::SetCurrent(&ads);
  SkinCollectionPanel* panel = OpenSkins();
  SkinSlot* slot = SlotOf(panel, skin->id);
  ASSERT_NE(slot, nullptr);
  ads.fill = false;
  slot->WatchAds();  // no video: nothing counted
  EXPECT_EQ(data->GetAdsReachedAtSkin(skin->id), 0);
  ads.fill = true;
  for (int i = 1; i < skin->numberOfAdsToUnlock; ++i) {
    slot->WatchAds();
    EXPECT_EQ(ads.lastPlacement, "SkinSlot");
    EXPECT_EQ(slot->adsText->text, std::to_string(i) + "/" + std::to_string(skin->numberOfAdsToUnlock));
  }
  // Each ad is in the stored collection already, before the screen closes.
  const std::string stored = GameSaver::GetString(StoredKeys::kSkinCollection, "");
  auto read = ReadRecord<SkinCollection>(stored);
  ASSERT_EQ(read.status, ReadStatus::Ok);
  EXPECT_EQ(read.value.GetAdsReached(skin->id), skin->numberOfAdsToUnlock - 1);
  EXPECT_FALSE(data->IsSkinUnlocked(skin->id));
  slot->WatchAds();
  EXPECT_TRUE(data->IsSkinUnlocked(skin->id));
  EXPECT_TRUE(PanelManager::Instance()->IsPanelActive("NPCReward"));
  const int shown = ads.shown;
  slot->WatchAds();  // unlocked: no further ad is asked for
  EXPECT_EQ(ads.shown, shown);
}

TEST_F(Skins, ALockedChoiceIsOnlyShownAndAnUnlockedOneBecomesCurrentForTheCarousel) {
  SkinCollectionPanel* panel = OpenSkins();
  auto* menu = eng::FindObjectOfType<MenuManager>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(panel->_selectedIdx, panel->IndexOf(0));  // the current skin is chosen on opening
  const SkinSheet* locked = FirstSkin(true);
  panel->SelectSkin(panel->IndexOf(locked->id));
  Frames(3);
  EXPECT_EQ(data->GetCurrentSkin(), 0);
  EXPECT_EQ(panel->uiObjectView->view()->instance()->skin(), locked->id);  // shown on the model
  data->UnlockSkin(locked->id);
  panel->SelectSkin(panel->IndexOf(locked->id));
  Frames(3);
  EXPECT_EQ(data->GetCurrentSkin(), locked->id);
  EXPECT_EQ(menu->_selectedSkin, locked->id);  // the menu's carousel follows
  panel->Close();
  EXPECT_EQ(data->GetCurrentSkin(), locked->id);
  menu->OpenLevelSelect();  // the level the map leads to is played in it
  EXPECT_EQ(data->GetCurrentUsingSkin(), locked->id);
}

TEST_F(Skins, TheChoiceIsCentredExceptTheLastSkin) {
  SkinCollectionPanel* panel = OpenSkins();
  const int last = static_cast<int>(panel->_allSkin.size()) - 1;
  panel->_scroller->SetScrollPosition(0);
  panel->SelectSkin(last);
  Frames(30);
  EXPECT_FLOAT_EQ(panel->_scroller->ScrollPosition(), 0.0f);
  panel->SelectSkin(last - 1);
  Frames(30);
  EXPECT_GT(panel->_scroller->ScrollPosition(), 0.0f);
  eng::GameObject* cell = panel->_scroller->GetShownCell(last - 1);
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(cell->GetComponent<SkinSlot>()->highLight->activeSelf());
}

TEST_F(Skins, TheIdlePoseComesAfterFourToSixSecondsAndIsOneOfThree) {
  eng::Random::InitState(99);
  PreviewPoseTimer timer;
  std::set<int> poses;
  for (int run = 0; run < 2000; ++run) {
    timer.Enter();
    ASSERT_GE(timer.randTime, 4.0f);
    ASSERT_LE(timer.randTime, 6.0f);
    float waited = 0;
    int pose = 0;
    while (pose == 0 && waited < 10.0f) {
      pose = timer.Update(0.1f);
      waited += 0.1f;
    }
    ASSERT_GE(pose, 1);
    ASSERT_LE(pose, 3);  // never 4
    EXPECT_EQ(timer.Update(0.1f), 0) << "one pose per stay in the idle state";
    poses.insert(pose);
  }
  EXPECT_EQ(poses, (std::set<int>{1, 2, 3}));
  // The menu's sprite model strikes its pose, holds it, and idles again.
  SkinCollectionPanel* panel = OpenSkins();
  UIPlayer* model = panel->uiObjectView->view()->instance();
  ASSERT_NE(model, nullptr);
  model->poseTimer().randTime = 0.5f;
  Frames(40);
  ASSERT_GT(model->pose(), 0);
  EXPECT_EQ(model->skinnedMesh->sprite, model->atlas() + "/" + UIPlayer::kPoseFrames[model->pose() - 1]);
  Frames(70);
  EXPECT_EQ(model->pose(), 0);
}

}  // namespace
}  // namespace Testing
