// The prize wheel: its weights from the lucky-wheel sheet over many seeded draws, the index lookup,
// the twice smoothed turn that stops on the drawn sector, the 100-coin and ad spins, the prize claimed
// once or doubled once, a picture for every item type, and a paid prize kept across a quit.
#include <map>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/store/StoredSettings.h"
#include "game/ui/menus/FortuneWheel.h"
#include "tests/game/ui/menus/MenusTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

class FortuneWheel : public MenuTest {
 protected:
  FortuneWheelPanel* OpenWheel() {
    LoadScene("Menu");
    auto* panel = dynamic_cast<FortuneWheelPanel*>(PanelManager::Instance()->OpenPanel("FortuneWheelPanel"));
    Frames(2);
    return panel;
  }
  FortuneWheelPrizePanel* PrizePanel() {
    return dynamic_cast<FortuneWheelPrizePanel*>(PanelManager::Instance()->GetPanel("FortuneWheelPrizePanel"));
  }
  void SetCoins(int coins) {
    data->DecreaseCoin(data->GetCoin(), "test");
    data->IncreaseCoin(coins, "test");
  }
  /// Runs frames until the prize panel opens (at most `seconds` of frames).
  bool SpinUntilPrize(float seconds = 40.0f) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      world->Tick();
      if (PanelManager::Instance()->IsPanelActive("FortuneWheelPrizePanel")) return true;
    }
    return false;
  }
  /// The stock of an item type of the wheel.
  int Stock(int itemType) const {
    switch (itemType) {
      case 0:
        return data->GetMushroom();
      case 1:
        return data->GetBomb();
      case 3:
        return data->GetCoin();
      default:
        return 0;
    }
  }
};

TEST_F(FortuneWheel, DefaultWeightsAndTheIndexLookup) {
  auto* go = eng::GameObject::Create("W");
  Wheel* wheel = go->AddComponent<Wheel>();
  wheel->Setup();
  ASSERT_EQ(wheel->WeightedList().size(), 100u);
  EXPECT_EQ(std::count(wheel->WeightedList().begin(), wheel->WeightedList().end(), 6), 1);
  EXPECT_EQ(std::count(wheel->WeightedList().begin(), wheel->WeightedList().end(), 7), 9);
  EXPECT_EQ(wheel->GetPrizeIndexFromWeightIndex(0), 0);
  EXPECT_EQ(wheel->GetPrizeIndexFromWeightIndex(45), 5);
  EXPECT_EQ(wheel->GetPrizeIndexFromWeightIndex(46), 6);
  EXPECT_EQ(wheel->GetPrizeIndexFromWeightIndex(1000), 0);
  EXPECT_FLOAT_EQ(Wheel::SpinEase(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(Wheel::SpinEase(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(Wheel::SpinEase(1.0f), 1.0f);
  EXPECT_LT(Wheel::SpinEase(0.1f), 0.1f * 0.1f * 3.0f);  // smoothed twice: slower than once at the start
}

TEST_F(FortuneWheel, SeededDrawsFollowTheSheetWeights) {
  auto* go = eng::GameObject::Create("W");
  Wheel* wheel = go->AddComponent<Wheel>();
  wheel->UseSheetWeights();
  wheel->Setup();
  ASSERT_EQ(wheel->PricesWithWeights.size(), LuckyWheelSheet::GetDictionary().size());
  eng::Random::InitState(12345);
  constexpr int kDraws = 50000;
  std::map<int, int> seen;
  for (int i = 0; i < kDraws; ++i) {
    const Wheel::RandomInfo info = wheel->Draw();
    ++seen[info.Value];
    ASSERT_GE(info.AmountOfFullRotations, 2);
    ASSERT_LT(info.AmountOfFullRotations, 6);
  }
  for (const auto& [id, row] : LuckyWheelSheet::GetDictionary()) {
    const double share = static_cast<double>(seen[id]) / kDraws;
    EXPECT_NEAR(share, row.rate, 0.01) << row.itemName;
  }
}

TEST_F(FortuneWheel, ATurnOfThreeRotationsStopsOnTheDrawnSector) {
  auto* go = eng::GameObject::Create("W");
  Wheel* wheel = go->AddComponent<Wheel>();
  Frames(1);  // Start: the sheet's twelve prizes
  go->transform()->SetLocalEulerAngles(eng::Vec3(0, 0, 1200.0f));
  int stopped = -1;
  const int sector = 4;
  Wheel::RandomInfo info;
  info.Value = wheel->PricesWithWeights[sector].Value;
  info.AmountOfFullRotations = 3;
  int before = 0;
  for (int i = 0; i < sector; ++i) before += wheel->PricesWithWeights[i].Weight;
  info.Index = before;  // the first weight index of the sector
  ASSERT_TRUE(wheel->SpinTo(info, [&](int v) { stopped = v; }));
  EXPECT_FALSE(wheel->SpinTo(info));  // a second roll while it turns changes nothing
  EXPECT_EQ(wheel->Roll().Index, -1);
  // 15 s of accumulated frame time, one frame's time per 0.02 s step.
  int frames = 0;
  while (wheel->IsSpinning() && frames < 60 * 60) {
    world->Tick();
    ++frames;
  }
  EXPECT_FALSE(wheel->IsSpinning());
  EXPECT_EQ(stopped, info.Value);
  float angle = go->transform()->localEulerAngles().z;
  while (angle < 0) angle += 360.0f;
  EXPECT_NEAR(std::fmod(angle, 360.0f), 4 * 30.0f, 0.05f);
  EXPECT_NEAR(frames, 15 * 60, 4);  // 3 rotations of 5 s
}

TEST_F(FortuneWheel, ACoinSpinCostsOneHundredOnceAndItsPrizeIsClaimedOnce) {
  FortuneWheelPanel* panel = OpenWheel();
  ASSERT_NE(panel, nullptr);
  SetCoins(99);
  EXPECT_FALSE(panel->SpinByCoin());
  EXPECT_EQ(data->GetCoin(), 99);
  EXPECT_TRUE(PanelManager::Instance()->IsPanelActive("NPCReward"));
  SetCoins(250);
  ASSERT_TRUE(panel->SpinByCoin());
  EXPECT_FALSE(panel->SpinByCoin());  // taps during the spin neither pay nor spin
  EXPECT_EQ(data->GetCoin(), 150);
  const int pending = FortuneWheelPanel::PendingPrize();
  ASSERT_GE(pending, 0);  // stored the moment the spin was paid
  ASSERT_TRUE(SpinUntilPrize());
  // The drawn prize's sector is the one under the pointer (the highest on the screen) and lit.
  Wheel* wheel = panel->wheel.get();
  const int sector = wheel->SectorOfValue(pending);
  int top = -1;
  float topY = -1e9f;
  for (std::size_t i = 0; i < wheel->PricesWithWeights.size(); ++i) {
    eng::Transform* t = wheel->transform()->Find("Sector" + std::to_string(i));
    ASSERT_NE(t, nullptr);
    if (t->position().y > topY) {
      topY = t->position().y;
      top = static_cast<int>(i);
    }
  }
  EXPECT_EQ(top, sector);
  EXPECT_TRUE(wheel->golighting[static_cast<std::size_t>(pending)]->activeSelf());
  const LuckyWheelSheet& row = LuckyWheelSheet::Get(pending);
  FortuneWheelPrizePanel* prize = PrizePanel();
  // The sheet's name holds the count once: "You Got 50 Coins".
  const std::string count = std::to_string(row.quantity);
  ASSERT_EQ(row.itemName.rfind(count + " ", 0), 0u) << row.itemName;
  EXPECT_EQ(prize->textQuantity->PlainText(), "You Got " + row.itemName);
  const int before = Stock(row.itemType);
  prize->ClaimPrize();
  prize->ClaimPrize();
  EXPECT_EQ(Stock(row.itemType), before + row.quantity);
  EXPECT_EQ(FortuneWheelPanel::PendingPrize(), -1);
  EXPECT_TRUE(panel->_allowSpin);
}

TEST_F(FortuneWheel, AnAdSpinAndADoubledPrizeGrantTwiceTheQuantityOnce) {
  InstantAds ads;
  AdService::SetCurrent(&ads);
  FortuneWheelPanel* panel = OpenWheel();
  const int coins = data->GetCoin();
  panel->WatchAds();
  EXPECT_EQ(ads.lastPlacement, "lucky spin");
  ASSERT_TRUE(SpinUntilPrize());
  EXPECT_EQ(data->GetCoin(), coins);  // an ad spin takes no coins
  const LuckyWheelSheet& row = LuckyWheelSheet::Get(FortuneWheelPanel::PendingPrize());
  FortuneWheelPrizePanel* prize = PrizePanel();
  const int before = Stock(row.itemType);
  prize->WatchAds();
  EXPECT_EQ(ads.lastPlacement, "double lucky wheel prize");
  prize->WatchAds();
  prize->ClaimPrize();
  EXPECT_EQ(Stock(row.itemType), before + 2 * row.quantity);
  EXPECT_FALSE(prize->IsOpen());
}

TEST_F(FortuneWheel, EveryItemTypeShowsAPictureAndOnlyKnownTypesGrant) {
  FortuneWheelPanel* panel = OpenWheel();
  (void)panel;
  auto* prize = dynamic_cast<FortuneWheelPrizePanel*>(PanelManager::Instance()->OpenPanel("FortuneWheelPrizePanel"));
  ASSERT_NE(prize, nullptr);
  for (int type : {0, 1, 2, 3, 7, -1}) {
    SCOPED_TRACE(type);
    PanelManager::Instance()->OpenPanel(prize);
    prize->UpdateUI(type, 5, "x", {});
    int shown = 0;
    for (auto& image : prize->images)
      if (image && image->activeSelf()) ++shown;
    if (prize->neutralImage && prize->neutralImage->activeSelf()) ++shown;
    EXPECT_EQ(shown, 1);
    const int mushrooms = data->GetMushroom(), bombs = data->GetBomb(), coins = data->GetCoin();
    prize->ClaimPrize();
    EXPECT_EQ(data->GetMushroom() - mushrooms, type == 0 ? 5 : 0);
    EXPECT_EQ(data->GetBomb() - bombs, type == 1 ? 5 : 0);
    EXPECT_EQ(data->GetCoin() - coins, type == 3 ? 5 : 0);
  }
}

TEST_F(FortuneWheel, APaidPrizeOutlivesAQuitAndIsGrantedOnce) {
  FortuneWheelPanel* panel = OpenWheel();
  SetCoins(100);
  ASSERT_TRUE(panel->SpinByCoin());
  Frames(120);  // mid-spin
  const int pending = FortuneWheelPanel::PendingPrize();
  ASSERT_GE(pending, 0);
  data->SaveGameProgress();
  // Quit: a new World over the same stored settings.
  world.reset();
  eng::StoredSettings::Close();
  eng::StoredSettings::Open((dir / "settings.db").string());
  world = std::make_unique<eng::World>(eng::WorldSettings{1.0 / 60.0});
  eng::TiledLevel::RegisterSceneBuilders();
  data = GameDataHandler::Instance();
  Frames(3);
  EXPECT_EQ(data->GetCoin(), 0);  // the spin was paid
  EXPECT_EQ(FortuneWheelPanel::PendingPrize(), pending);
  const LuckyWheelSheet& row = LuckyWheelSheet::Get(pending);
  const int before = Stock(row.itemType);
  OpenWheel();
  ASSERT_TRUE(PanelManager::Instance()->IsPanelActive("FortuneWheelPrizePanel"));
  EXPECT_EQ(PanelManager::Instance()->OpenPanelNames().back(), "FortuneWheelPrizePanel") << "drawn above the wheel";
  PrizePanel()->ClaimPrize();
  EXPECT_EQ(Stock(row.itemType), before + row.quantity);
  EXPECT_EQ(FortuneWheelPanel::PendingPrize(), -1);
  // Reopened: nothing is offered again.
  PanelManager::Instance()->GetPanel("FortuneWheelPanel")->Close();
  PanelManager::Instance()->OpenPanel("FortuneWheelPanel");
  Frames(2);
  EXPECT_FALSE(PanelManager::Instance()->IsPanelActive("FortuneWheelPrizePanel"));
}

}  // namespace
}  // namespace Testing
