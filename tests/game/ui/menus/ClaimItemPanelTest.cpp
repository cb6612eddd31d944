// The level's gift offer: opened by the level for its player, the game frozen while it is open, the
// cancel button after 1.5 real seconds, the item applied once per ad, and the time scale on closing.
#include "engine/core/Time.h"
#include "game/controller/HandEquipment.h"
#include "game/controller/PlayerController.h"
#include "game/ui/menus/ClaimItemPanel.h"
#include "game/world/LevelConfig.h"
#include "tests/game/ui/menus/MenusTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

class ClaimItem : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    RegisterWholeGame();
  }
  ClaimItemPanel* Share() {
    LoadScene("Level0", 10);
    player = eng::FindObjectOfType<PlayerController>();
    auto* config = eng::GameObject::Create("LevelConfig")->AddComponent<LevelConfig>();
    EXPECT_TRUE(config->ShareGift());
    auto* panel = dynamic_cast<ClaimItemPanel*>(PanelManager::Instance()->GetPanel("ClaimItemPanel"));
    Frames(1);
    return panel;
  }
  static bool Shown(const eng::Ref<eng::Button>& b) { return b && b->gameObject()->activeInHierarchy(); }
  PlayerController* player = nullptr;
};

TEST_F(ClaimItem, TheLevelHandsOverItsPlayerAndTheAdGrowsItWithTheHand) {
  InstantAds ads;
  AdService::SetCurrent(&ads);
  ClaimItemPanel* panel = Share();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(panel->_playerController.get(), player);
  EXPECT_TRUE(panel->IsOpen());
  EXPECT_EQ(eng::Time::timeScale(), 0.0f);
  ASSERT_FALSE(player->IsSupper());
  int exits = 0;
  panel->exitEvent.Add(panel, [&exits] { ++exits; });
  panel->WatchAds();
  EXPECT_EQ(ads.lastPlacement, "ClaimItem");
  EXPECT_TRUE(player->IsSupper());
  EXPECT_TRUE(player->handEquipment && player->handEquipment->gameObject()->activeSelf());
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(ClaimItem, CancelShowsAfterOneAndAHalfRealSecondsWhileTheGameStandsStill) {
  ClaimItemPanel* panel = Share();
  const double gameTime = eng::Time::time();
  EXPECT_FALSE(Shown(panel->btnCancel));
  Frames(85);  // 1.4 s of real time
  EXPECT_FALSE(Shown(panel->btnCancel));
  Frames(10);
  EXPECT_TRUE(Shown(panel->btnCancel));
  EXPECT_EQ(eng::Time::time(), gameTime) << "the game stands still";
  panel->btnCancel->Press();
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  EXPECT_FALSE(player->IsSupper());
}

TEST_F(ClaimItem, NoAdOrALateCompletionGrantsNothingAndPauseKeepsTheGameFrozen) {
  ClaimItemPanel* panel = Share();
  panel->WatchAds();  // nothing is ready
  EXPECT_TRUE(panel->IsOpen());
  EXPECT_FALSE(player->IsSupper());
  // A completion that arrives after the panel was closed and opened again grants nothing.
  std::function<void()> late;
  struct Held : InstantAds {
    std::function<void()>* out = nullptr;
    void ShowRewardedAds(const std::string&, std::function<void()> done, std::function<void()>) override {
      *out = std::move(done);
    }
  } held;
  held.out = &late;
  AdService::SetCurrent(&held);
  panel->WatchAds();
  ASSERT_TRUE(late);
  panel->Close();
  PanelManager::Instance()->OpenPanel("ClaimItemPanel");
  late();
  EXPECT_FALSE(player->IsSupper());
  EXPECT_TRUE(panel->IsOpen());
  // Closed under the pause panel, the game stays frozen.
  PanelManager::Instance()->OpenPanel("PausePanel");
  eng::Time::SetTimeScale(0.0f);
  panel->Close();
  EXPECT_EQ(eng::Time::timeScale(), 0.0f);
}

}  // namespace
}  // namespace Testing
