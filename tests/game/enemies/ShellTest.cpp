// The shell enemies: withdrawing, resting and sliding shells, the kick delay, shells killing other
// enemies and turning at walls, the timeout that lets the animal out, and falling out of the level.
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/enemies/MovingOnGroundMonster.h"
#include "game/enemies/Snail.h"
#include "game/enemies/Tortoise.h"
#include "tests/game/world/LevelTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

class ShellTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    Solid("floor", {0, -0.5f}, {40, 1});
  }
  ShellMonster* Shell(const std::string& kind, eng::Vec3 feet) {
    return Place(kind, feet)->GetComponent<ShellMonster>();
  }
};

TEST_F(ShellTest, LandingWithdrawsTheAnimalAndTwoLandingsWithinEightFramesCountAsOne) {
  for (const char* kind : {"Snail", "Tortoise"}) {
    SCOPED_TRACE(kind);
    ShellMonster* shell = Shell(kind, {0, 0, 0});
    Frames(2);
    shell->DeadByJumpOn(nullptr);
    EXPECT_TRUE(shell->IsShielded());
    EXPECT_FALSE(shell->IsMoving());
    EXPECT_FALSE(shell->CanKillPlayer());
    Frames(7);
    shell->DeadByJumpOn(nullptr);  // ignored: within the guard
    EXPECT_FALSE(shell->IsMoving());
    Frames(2);
    shell->DeadByJumpOn(nullptr);  // accepted: the resting shell slides, deadly at once
    EXPECT_TRUE(shell->IsMoving());
    EXPECT_TRUE(shell->CanKillPlayer());
    EXPECT_TRUE(kills.empty());  // landings never pay the kill reward
    eng::Destroy(shell->gameObject());
    Frames(1);
  }
}

TEST_F(ShellTest, EachAcceptedLandingStepsTheShellRoundItsCycleAndTheFlagsFollowTheState) {
  struct Step {
    ShellState state;
    bool shielded;
    bool moving;
    bool canKill;
  } steps[] = {
      {ShellState::Resting, true, false, false},  // walking -> withdrawn
      {ShellState::Sliding, true, true, true},    // resting -> kicked by the landing, deadly at once
      {ShellState::Resting, true, false, false},  // sliding -> stopped
      {ShellState::Sliding, true, true, true},
  };
  ShellMonster* shell = Shell("Snail", {0, 0, 0});
  Frames(1);
  ASSERT_EQ(shell->State(), ShellState::Walking);
  EXPECT_FALSE(shell->IsShielded());
  EXPECT_TRUE(shell->CanKillPlayer());
  for (const Step& step : steps) {
    SCOPED_TRACE(static_cast<int>(step.state));
    shell->DeadByJumpOn(nullptr);
    EXPECT_EQ(shell->State(), step.state);
    EXPECT_EQ(shell->IsShielded(), step.shielded);
    EXPECT_EQ(shell->IsMoving(), step.moving);
    EXPECT_EQ(shell->CanKillPlayer(), step.canKill);
    Frames(10);  // past the landing guard
  }
  shell->DeadByBullet();
  EXPECT_EQ(shell->State(), ShellState::Sliding);  // dying leaves the state as it was
  EXPECT_EQ(kills.size(), 1u);
}

TEST_F(ShellTest, LandedOnShellSlidesAwayFromThePlayerAndLeftWhenLevel) {
  struct Case {
    float playerX;
    float direction;
  } cases[] = {{-1.0f, 1.0f}, {1.0f, -1.0f}, {0.0f, -1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playerX);
    ShellMonster* shell = Shell("Tortoise", {0, 0, 0});
    eng::GameObject* player = PlayerBody({c.playerX, 3, 0}, false);
    Frames(1);
    shell->DeadByJumpOn(nullptr);
    Frames(10);
    shell->DeadByJumpOn(player->GetComponent<eng::BoxCollider2D>());
    EXPECT_EQ(shell->MoveDirection().x, c.direction);
    eng::Destroy(shell->gameObject());
    eng::Destroy(player);
    Frames(1);
  }
}

TEST_F(ShellTest, SideKickSparesThePlayerForEightFramesForASnailAndFourForATortoise) {
  struct Case {
    const char* kind;
    int frames;
  } cases[] = {{"Snail", 8}, {"Tortoise", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ShellMonster* shell = Shell(c.kind, {0, 0, 0});
    Frames(1);
    shell->DeadByJumpOn(nullptr);
    Frames(10);
    // The player walks up to the shell's right side: within 0.1 of the side probe at y + 0.4.
    const float w = shell->BoxCollider()->size().x;
    eng::GameObject* player = PlayerBody({0.55f * w + 0.05f + 0.3f, 0, 0}, false);
    Frames(1);
    ASSERT_TRUE(shell->IsMoving());
    EXPECT_EQ(shell->MoveDirection().x, -1.0f);  // kicked away from the player
    EXPECT_FALSE(shell->CanKillPlayer());
    Frames(c.frames - 1);
    EXPECT_FALSE(shell->CanKillPlayer());
    Frames(1);
    EXPECT_TRUE(shell->CanKillPlayer());
    eng::Destroy(shell->gameObject());
    eng::Destroy(player);
    Frames(1);
  }
}

TEST_F(ShellTest, SlidingShellKillsAnEnemyInItsWayKeepsGoingAndTurnsAtAWall) {
  ShellMonster* shell = Shell("Snail", {0, 0, 0});
  auto* walker = Place("Walker", {-2.5f, 0, 0})->GetComponent<MovingOnGroundMonster>();
  walker->SetEnabled(false);  // stands still in the shell's way
  Solid("wall", {-6.5f, 1}, {1, 2});
  Frames(1);
  shell->DeadByJumpOn(nullptr);
  Frames(10);
  eng::GameObject* player = PlayerBody({1, 3, 0}, false);
  shell->DeadByJumpOn(player->GetComponent<eng::BoxCollider2D>());
  ASSERT_EQ(shell->MoveDirection().x, -1.0f);
  Seconds(1.0);  // 2 units/s: reaches the walker within the second
  EXPECT_TRUE(walker->IsDead());
  ASSERT_EQ(kills.size(), 1u);
  EXPECT_TRUE(shell->IsMoving());
  EXPECT_EQ(shell->MoveDirection().x, -1.0f);
  Seconds(2.0);  // the wall's face is at x = -6
  EXPECT_EQ(shell->MoveDirection().x, 1.0f);
  EXPECT_GT(shell->transform()->position().x, -6.0f);
}

TEST_F(ShellTest, AfterFiveSecondsInTheShellTheAnimalWalksAgainDeadlyToTheTouch) {
  ShellMonster* shell = Shell("Tortoise", {0, 0, 0});
  Frames(1);
  shell->DeadByJumpOn(nullptr);
  Frames(10);
  shell->DeadByJumpOn(nullptr);  // sliding: the clock keeps running
  ASSERT_TRUE(shell->IsMoving());
  Seconds(4.5);
  EXPECT_TRUE(shell->IsShielded());
  Seconds(0.7);
  EXPECT_FALSE(shell->IsShielded());
  EXPECT_FALSE(shell->IsMoving());
  EXPECT_TRUE(shell->CanKillPlayer());
  const float x = shell->transform()->position().x;
  Seconds(0.5);
  EXPECT_NE(shell->transform()->position().x, x);  // walking again
}

TEST_F(ShellTest, ShellLeavingALedgeFallsAtTenUnitsPerSecondAndIsRemovedBelowMinusThirteen) {
  ShellMonster* shell = Shell("Tortoise", {19.0f, 0, 0});
  eng::Ref<eng::GameObject> ref(shell->gameObject());
  Frames(1);
  shell->DeadByJumpOn(nullptr);
  Frames(10);
  eng::GameObject* player = PlayerBody({17.5f, 3, 0}, false);
  shell->DeadByJumpOn(player->GetComponent<eng::BoxCollider2D>());
  ASSERT_EQ(shell->MoveDirection().x, 1.0f);
  Seconds(1.0);  // off the floor's end at x = 20
  const float y0 = shell->transform()->position().y;
  ASSERT_LT(y0, -0.5f);
  Seconds(0.5);
  EXPECT_NEAR(shell->transform()->position().y, y0 - 5.0f, 0.4f);
  Seconds(1.5);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(kills.empty());
}

TEST_F(ShellTest, SnailHidesItsBodyAtOnceAndTortoiseOnlyDuringTheWithdrawAnimation) {
  ShellMonster* snail = Shell("Snail", {-4, 0, 0});
  ShellMonster* tortoise = Shell("Tortoise", {4, 0, 0});
  Frames(1);
  snail->DeadByJumpOn(nullptr);
  tortoise->DeadByJumpOn(nullptr);
  EXPECT_FALSE(snail->snailMeet->activeSelf());
  EXPECT_TRUE(tortoise->snailMeet->activeSelf());
  Seconds(0.5);
  EXPECT_FALSE(tortoise->snailMeet->activeSelf());
  Seconds(5.0);
  EXPECT_TRUE(snail->snailMeet->activeSelf());
  EXPECT_TRUE(tortoise->snailMeet->activeSelf());
}

TEST_F(ShellTest, SnailCrawlsOnlyInTheLaterPartOfEachCycle) {
  ShellMonster* snail = Shell("Snail", {0, 0, 0});
  Seconds(4.0);
  // The crawl hook moves it after 0.35 of each cycle: about 0.65 units per second on average.
  const float travelled = -snail->transform()->position().x;
  EXPECT_GT(travelled, 2.2f);
  EXPECT_LT(travelled, 3.0f);
}

TEST_F(ShellTest, ShotShellEnemyPaysTheRewardOnce) {
  ShellMonster* shell = Shell("Snail", {0, 0, 0});
  Frames(1);
  shell->DeadByBullet();
  shell->DeadByBullet();
  shell->DeadByJumpOn(nullptr);
  EXPECT_EQ(kills.size(), 1u);
}

}  // namespace
}  // namespace Testing
