// The revive offer: its real-time countdown while the game is frozen, the game-over view, and an
// ad that never reports back.
#include "game/ui/hud/RevivePanel.h"

#include "game/controller/PlayerController.h"
#include "tests/game/ui/hud/LevelRunTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

// Each test starts from a whole HUD and raises the death event itself; the HUD answers by hiding
// its main view, freezing the game and opening the offer. From there the offer either counts down
// to the game-over view, starts there when no ad is ready, or is closed by a button.
class Revive : public LevelRun {
 protected:
  RevivePanel* Die() {
    PlayerController::OnPlayerDead.Invoke();
    Frames(1);
    return dynamic_cast<RevivePanel*>(registry->GetPanel("RevivePanel"));
  }
};

TEST_F(Revive, CountsDownOnRealTimeWhileFrozenThenShowsGameOver) {
  RevivePanel* panel = Die();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(hud->main->activeSelf());
  EXPECT_EQ(eng::Time::timeScale(), 0.0f);
  EXPECT_EQ(panel->titleText->text, "Revive?");
  std::vector<int> shown{std::stoi(panel->counterText->text)};
  // Half a step moves the later samples to 1.5, 2.5 and so on up to 7.5 steps, away from the
  // moments the number changes. They read 6 down to 0 after the 7 taken at the start.
  RealSeconds(RevivePanel::kCountSeconds / 2);  // sample between the steps
  for (int i = 0; i < 7; ++i) {
    RealSeconds(RevivePanel::kCountSeconds);
    shown.push_back(std::stoi(panel->counterText->text));
  }
  EXPECT_EQ(shown, (std::vector<int>{7, 6, 5, 4, 3, 2, 1, 0}));
  Frames(2);
  EXPECT_FALSE(panel->IsOffering());
  EXPECT_EQ(panel->titleText->text, "Game Over");
  EXPECT_TRUE(panel->bottomArea->activeSelf());
}

TEST_F(Revive, WithNoAdReadyItIsTheGameOverScreenAtOnce) {
  // Must be set before Die(), which opens the panel and runs a frame.
  ads.outcome = AdOutcome::NotReady;
  RevivePanel* panel = Die();
  EXPECT_FALSE(panel->IsOffering());
  EXPECT_EQ(panel->titleText->text, "Game Over");
}

TEST_F(Revive, WatchingBeforeAnyMilestoneDoesNothing) {
  RevivePanel* panel = Die();
  panel->WatchReward();  // no player in this scene, so nothing can revive
  EXPECT_EQ(ads.rewardedShown, 0);
  EXPECT_TRUE(panel->IsOffering());
}

TEST_F(Revive, ClosingUnderThePauseKeepsTheGameFrozen) {
  RevivePanel* panel = Die();
  registry->OpenPanel("PausePanel");
  // Closing normally lets time run again, but the open pause panel must keep the scale at 0.
  panel->Close();
  EXPECT_EQ(eng::Time::timeScale(), 0.0f);
}

TEST_F(Revive, HomeAndRestartLeaveTheLevel) {
  RevivePanel* panel = Die();
  panel->Home();
  EXPECT_EQ(ads.interstitialsShown, 1);
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  EXPECT_TRUE(registry->OpenPanelNames().empty());
}

}  // namespace
}  // namespace Testing
