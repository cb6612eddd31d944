// The menu: the coin label, the skin carousel and its ad-paid trial, the buttons of panels that the
// build has or has not, and the buttons' badges.
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/res/Resources.h"
#include "game/ui/hud/NPCRewardUI.h"
#include "tests/game/ui/menus/MenusTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

class Menu : public MenuTest {
 protected:
  // Returns null when the scene has no MenuManager. The frames let the scene finish loading and
  // the menu set itself up before a test touches it.
  MenuManager* OpenMenu() {
    LoadScene("Menu", 4);
    return eng::FindObjectOfType<MenuManager>();
  }
  // Looks at the button's own active flag, so a hidden parent doesn't count; an unset reference
  // reads as not shown.
  static bool Shown(const eng::Ref<eng::Button>& b) { return b && b->gameObject()->activeSelf(); }
};

TEST_F(Menu, TheCarouselWrapsAtBothEnds) {
  MenuManager* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  const int total = data->TotalSkins();
  // With more than two skins, the wrapped index total - 1 can't be confused with 0 or 1.
  ASSERT_GT(total, 2);
  menu->_selectedSkin = 0;
  menu->PreviousSkin();
  EXPECT_EQ(menu->_selectedSkin, total - 1);
  menu->NextSkin();
  EXPECT_EQ(menu->_selectedSkin, 0);
  menu->NextSkin();
  EXPECT_EQ(menu->_selectedSkin, 1);
  // The model view gets a few frames to catch up with the index, which the carousel changes at
  // once.
  Frames(3);
  UIPlayer* model = menu->_modelView->instance();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->skin(), 1) << "the model shows the carousel's skin";
}

TEST_F(Menu, ATrialKeepsItsButtonHiddenOnlyForItsOwnSkin) {
  InstantAds ads;
  AdService::SetCurrent(&ads);
  MenuManager* menu = OpenMenu();
  // Both skins must start locked, or a hidden try button would prove nothing about the trial.
  ASSERT_FALSE(data->IsSkinUnlocked(5));
  ASSERT_FALSE(data->IsSkinUnlocked(6));
  // Starts one short of the target, so that NextSkin makes the move to 5 and updates the button.
  menu->_selectedSkin = 4;
  menu->NextSkin();  // skin 5, locked
  EXPECT_TRUE(Shown(menu->_trySkinButton));
  // The ad completes inside the call, so the trial is already set when it returns.
  menu->WatchAdsTrySkin();
  EXPECT_EQ(ads.lastPlacement, "AdsTrySkin");
  EXPECT_EQ(menu->_temporarySkinID, 5);
  EXPECT_FALSE(Shown(menu->_trySkinButton));
  menu->NextSkin();  // skin 6, locked: the button is back
  EXPECT_TRUE(Shown(menu->_trySkinButton));
  menu->PreviousSkin();
  EXPECT_FALSE(Shown(menu->_trySkinButton));
  menu->_selectedSkin = 1;
  menu->PreviousSkin();  // skin 0 is always owned
  EXPECT_FALSE(Shown(menu->_trySkinButton));

  // The trial reaches the level only through the choice handed on when the map opens.
  menu->_selectedSkin = 5;
  menu->OpenLevelSelect();
  EXPECT_EQ(data->SelectedSkin, 5);
  EXPECT_EQ(data->TemporarySkin, 5);
  EXPECT_EQ(data->GetCurrentSkin(), 0) << "a locked skin never becomes the current one";
}

TEST_F(Menu, NoAdNoTrialAndTheNotReadyToast) {
  MenuManager* menu = OpenMenu();
  menu->_selectedSkin = 5;
  menu->WatchAdsTrySkin();
  // -1 stands for no trial; SetUp leaves no ad service installed, so the request can't be filled.
  EXPECT_EQ(menu->_temporarySkinID, -1);
  ASSERT_TRUE(PanelManager::Instance()->IsPanelActive("NPCReward"));
  auto* toast = dynamic_cast<NPCRewardUI*>(PanelManager::Instance()->GetPanel("NPCReward"));
  EXPECT_EQ(toast->txtContent->text, "Ads is not ready! Please wait.");
}

TEST_F(Menu, OnlyGainsCountUp) {
  MenuManager* menu = OpenMenu();
  const int start = data->GetCoin();
  EXPECT_EQ(menu->_coinText->text, std::to_string(start));
  data->IncreaseCoin(100, "Test");
  Frames(60);  // one of the two seconds
  // Halfway through the count the label must lie strictly between the old and the new total.
  const int shown = std::stoi(menu->_coinText->text);
  EXPECT_GT(shown, start);
  EXPECT_LT(shown, start + 100);
  // Together with the first 60 frames this makes 140, past the 120 that two seconds take.
  Frames(80);
  EXPECT_EQ(menu->_coinText->text, std::to_string(start + 100));
  data->DecreaseCoin(30, "Test");
  // No frame runs after the purchase, so the label must change within DecreaseCoin itself.
  EXPECT_EQ(menu->_coinText->text, std::to_string(start + 70)) << "a purchase shows the new total at once";
}

TEST_F(Menu, EveryPanelButtonShowsNowThatEveryTemplateShips) {
  MenuManager* menu = OpenMenu();
  for (auto* b : {&menu->playButton, &menu->shopButton, &menu->wheelButton, &menu->giftButton, &menu->settingsButton,
                  &menu->skinsButton})
    EXPECT_TRUE(Shown(*b)) << (*b)->gameObject()->name;
}

TEST_F(Menu, AButtonShowsOnceItsPanelExistsAndOpensIt) {
  const auto extra = dir / "resources";
  // The folder has to exist first, as ofstream doesn't create directories.
  std::filesystem::create_directories(extra / "UI");
  // The temporary stream closes at the end of this statement, so the template is completely
  // written before the menu looks for it.
  std::ofstream(extra / "UI" / "ShopPanel.json")
      << R"({"name": "ShopPanel", "active": false, "components": [{"kind": "RectTransform"}, {"kind": "APanel"}]})";
  // A build whose resources hold only this one panel template.
  eng::Resources::SetRoots({extra.string()});
  MenuManager* menu = OpenMenu();
  ASSERT_TRUE(Shown(menu->shopButton));
  // These panels have no template under the only resource root, so their buttons stay hidden.
  for (auto* b : {&menu->wheelButton, &menu->giftButton, &menu->settingsButton, &menu->skinsButton})
    EXPECT_FALSE(Shown(*b)) << (*b)->gameObject()->name;
  ASSERT_TRUE(menu->shopButton->Press());
  EXPECT_TRUE(PanelManager::Instance()->IsPanelActive("ShopPanel"));
}

TEST_F(Menu, AReturnHomeOpensTheLevelMap) {
  // A static flag, so it carries over the scene load. Opening the menu uses it up, and a later
  // visit doesn't open the map again.
  MenuManager::openLevelSelectPanel = true;
  OpenMenu();
  EXPECT_TRUE(PanelManager::Instance()->IsPanelActive("LevelSelectMapPanel"));
  EXPECT_FALSE(MenuManager::openLevelSelectPanel);
}

}  // namespace
}  // namespace Testing
