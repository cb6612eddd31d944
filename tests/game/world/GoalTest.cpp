// The level goal: the flag's points and label, the castle's door, and the whole end of a level with
// the real player: snapped to the pole, 100 + 50 points per airborne step, the walk to the castle and
// OnFinishGame half a second after the castle's volume.
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/controller/GroundMovement.h"
#include "game/controller/PlayerController.h"
#include "game/world/Castle.h"
#include "game/world/Flag.h"
#include "tests/game/world/LevelTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

TEST_F(LevelTest, FlagCountsOneHundredThenFiftyPerStepAndHidesItsLabelAfterOneSecondOfWalking) {
  auto* flag = Place("Flag", {0, 0, 0})->GetComponent<Flag>();
  const float clothY = flag->flag->position().y;
  flag->Rotate();
  EXPECT_EQ(flag->Point(), 100);
  EXPECT_FALSE(flag->_pointText->gameObject()->activeSelf());
  Seconds(0.4);  // the flag has turned: the label shows 100
  EXPECT_TRUE(flag->_pointText->gameObject()->activeSelf());
  EXPECT_EQ(flag->_pointText->text, "100");
  for (int step = 0; step < 10; ++step) flag->PullFlag(0.02f);
  EXPECT_EQ(flag->Point(), 600);
  EXPECT_EQ(flag->_pointText->text, "600");
  EXPECT_NEAR(flag->flag->position().y - clothY, 10 * 5.0f * 0.02f, 1e-4f);
  for (int step = 0; step < 49; ++step) flag->EndPullFlag(0.02f);
  EXPECT_FALSE(flag->Ended());
  // One second of walking in 0.02 s steps (the float sum may need one step more to reach zero).
  flag->EndPullFlag(0.02f);
  flag->EndPullFlag(0.02f);
  EXPECT_TRUE(flag->Ended());
  EXPECT_FALSE(flag->_pointText->gameObject()->activeSelf());
}

TEST_F(LevelTest, CastleOpensItsDoorAndShowsItsEffect) {
  auto* castle = Place("Castle", {0, 0, 0})->GetComponent<Castle>();
  Frames(1);
  castle->OpenDoor();
  EXPECT_TRUE(castle->effect->activeSelf());
  Seconds(0.2);
  EXPECT_TRUE(castle->animator->GetCurrentAnimatorStateInfo(0).IsName("Open"));
}

TEST_F(LevelTest, PlayerAtThePoleSlidesWalksIntoTheCastleAndTheLevelFinishesHalfASecondLater) {
  Solid("floor", {0, -0.5f}, {60, 1});
  auto* flag = Place("Flag", {0, 0, 0})->GetComponent<Flag>();
  Place("Castle", {8, 0, 0});
  auto* player = Place("Player", {-0.5f, 6.0f, 0})->GetComponent<PlayerController>();
  const float minY = flag->minPoint->position().y;
  // Touching the pole high up: the player is snapped to the pole's x and slides from there.
  int frames = 0;
  while (!player->endGame() && frames < 60 * 20) {
    Frames(1);
    ++frames;
  }
  ASSERT_TRUE(player->endGame()) << "the player never reached the castle";
  EXPECT_GE(flag->Point(), 100 + 50 * 10);  // about 1 s of sliding at 6 units/s
  EXPECT_EQ((flag->Point() - 100) % 50, 0);
  EXPECT_GE(player->transform()->position().y, minY - 1.0f);
  EXPECT_EQ(finishes, 0);
  Seconds(0.45);
  EXPECT_EQ(finishes, 0);
  Seconds(0.1);
  EXPECT_EQ(finishes, 1);
}

TEST_F(LevelTest, PlayerReachingTheCastleInTheAirAfterThePoleLandsWalksInAndIsHidden) {
  Solid("floor", {0, -0.5f}, {60, 1});
  Place("Flag", {0, 0, 0});
  Place("Castle", {8, 0, 0});
  auto* player = Place("Player", {-0.5f, 6.0f, 0})->GetComponent<PlayerController>();
  Frames(1);
  int frames = 0;
  while (player->groundMovement()->enabled() && frames < 120) {
    Frames(1);
    ++frames;
  }
  ASSERT_FALSE(player->groundMovement()->enabled()) << "the player never took the pole";
  // Carried off the pole into the door's volume, a unit above the ground.
  player->Teleport({8, 1.4f, 0});
  frames = 0;
  while (player->gameObject()->activeSelf() && frames < 60 * 5) {
    Frames(1);
    ++frames;
  }
  EXPECT_TRUE(player->endGame());
  EXPECT_EQ(finishes, 1);
  EXPECT_FALSE(player->gameObject()->activeSelf()) << "the walk-in never ended";
}

TEST_F(LevelTest, PlayerTouchingThePoleBelowItsLowestPointIsLiftedToIt) {
  Solid("floor", {0, -0.5f}, {60, 1});
  auto* flag = Place("Flag", {0, 0, 0})->GetComponent<Flag>();
  auto* player = Place("Player", {-3, 0.4f, 0})->GetComponent<PlayerController>();
  Seconds(0.3);
  player->Teleport({0, 0.4f, 0});
  Frames(2);
  EXPECT_NEAR(player->transform()->position().x, flag->minPoint->position().x, 1e-4f);
  EXPECT_NEAR(player->transform()->position().y, flag->minPoint->position().y, 0.05f);
}

}  // namespace
}  // namespace Testing
