// Land and air movement at the fixed step: ground sticking, the input ramp, the run animation after a
// reversal, the jump cut, terminal fall and the landing dust.
#include <gtest/gtest.h>

#include "tests/game/controller/PlayerWorld.h"

using namespace Tavro;
using namespace Testing;

TEST(GroundMovement, RestingOnFlatGroundSettlesAtMinus2Point1UnitsPerSecond) {
  PlayerWorld w{"ground.tmj"};
  w.Settle(40);
  EXPECT_FLOAT_EQ(w.land->_movement.y, -35.0f * 0.02f * 3.0f);
  EXPECT_TRUE(w.body->IsGrounded());
  EXPECT_NEAR(Feet(w.player), 4.0f, 1e-4f);
}

TEST(GroundMovement, InputRampsToFullIn50StepsAndReversesIn100) {
  PlayerWorld w{"ground.tmj"};
  w.Settle();
  // 0.02 per step; the float sum of fifty 0.02s lands a hair below 1, so compare with a tolerance.
  w.Press(InputType::MoveRight);
  w.Frames(49);
  EXPECT_NEAR(w.land->_movement.x, 0.98f, 1e-5f);
  w.Frames(1);
  EXPECT_NEAR(w.land->_movement.x, 1.0f, 1e-5f);
  w.Frames(5);
  EXPECT_EQ(w.land->_movement.x, 1.0f);
  w.Release(InputType::MoveRight);
  w.Press(InputType::MoveLeft);
  w.Frames(99);
  EXPECT_NEAR(w.land->_movement.x, -0.98f, 1e-5f);
  w.Frames(1);
  EXPECT_NEAR(w.land->_movement.x, -1.0f, 1e-5f);
}

TEST(GroundMovement, RunAnimationSpeedIsHeldAtSpeedForHalfASecondAfterAReversal) {
  PlayerWorld w{"ground.tmj"};
  w.Settle();
  eng::Animator* anim = w.land->currentAnimator();
  ASSERT_NE(anim, nullptr);
  w.Press(InputType::MoveRight);
  w.Frames(60);
  EXPECT_FLOAT_EQ(anim->GetFloat("MoveSpeed"), 2.0f);  // |1 x animTranslationSpeed|
  w.Release(InputType::MoveRight);
  w.Press(InputType::MoveLeft);
  // The countdown restarts while the input still points the old way, so the held value lasts
  // through the deceleration and 0.5 s beyond the sign change.
  const int turned = w.FramesUntil([&] { return w.land->_movement.x < 0.0f; }, 100);
  ASSERT_GT(turned, 0);
  EXPECT_FLOAT_EQ(anim->GetFloat("MoveSpeed"), w.land->speed);
  w.Frames(23);  // 0.48 s of the new direction
  EXPECT_FLOAT_EQ(anim->GetFloat("MoveSpeed"), w.land->speed);
  w.Frames(2);  // past 0.5 s
  EXPECT_FLOAT_EQ(anim->GetFloat("MoveSpeed"), std::fabs(w.land->_movement.x * 2.0f));
}

TEST(GroundMovement, ReleasingJumpWhileRisingCutsTheRiseButNotTheFall) {
  // Per step: gravity alone takes 0.7 units/s; the released button takes 2 more while rising.
  PlayerWorld w{"ground.tmj"};
  w.Settle();
  w.Press(InputType::Jump);
  w.Frames(3);
  ASSERT_FALSE(w.body->IsGrounded());
  const float heldRise = w.land->_movement.y;
  w.Frames(1);
  EXPECT_NEAR(heldRise - w.land->_movement.y, 0.7f, 1e-4f);
  w.Release(InputType::Jump);
  float before = w.land->_movement.y;
  w.Frames(1);
  EXPECT_NEAR(before - w.land->_movement.y, 2.7f, 1e-4f);
  w.FramesUntil([&] { return w.land->_movement.y < 0.0f; }, 100);
  before = w.land->_movement.y;
  w.Frames(1);
  EXPECT_NEAR(before - w.land->_movement.y, 0.7f, 1e-4f);
}

TEST(GroundMovement, HoldingJumpJumpsAgainOnTheFirstFrameAfterEachLanding) {
  PlayerWorld w{"ground.tmj"};
  w.Settle();
  w.Press(InputType::Jump);
  w.Frames(1);
  EXPECT_FLOAT_EQ(w.land->_movement.y, 20.0f) << "set in the frame, applied by the next step";
  w.Frames(1);
  EXPECT_FLOAT_EQ(w.land->_movement.y, 20.0f - 0.7f);
  const int landed = w.FramesUntil([&] { return w.body->IsGrounded(); }, 300);
  ASSERT_GT(landed, 0);
  w.Frames(2);
  EXPECT_GT(w.land->_movement.y, 15.0f);
}

TEST(GroundMovement, AFallNeverExceeds50UnitsPerSecond) {
  PlayerWorld w{"ground.tmj"};
  w.Settle();
  w.player->limitFallingY = -1000.0f;     // keep it alive for the whole fall
  w.player->Teleport({38.0f, 40.0f, 0});  // above the pit
  float lowest = 0.0f;
  for (int i = 0; i < 120; ++i) {
    w.Frames(1);
    lowest = std::min(lowest, w.land->_movement.y);
  }
  EXPECT_FLOAT_EQ(lowest, -50.0f);
}

TEST(GroundMovement, OnlyALandingFasterThanOneUnitPerSecondRaisesDust) {
  struct Case {
    float dropHeight;
    int dust;
  } cases[] = {{0.01f, 0}, {2.0f, 1}};
  for (const Case& c : cases) {
    PlayerWorld w{"ground.tmj"};
    w.Settle();
    PlaceFeet(w.player, 10.0f, 4.0f + c.dropHeight);
    w.Frames(1);
    ASSERT_FALSE(w.body->IsGrounded() && c.dropHeight > 0.5f);
    w.FramesUntil([&] { return w.body->IsGrounded(); }, 200);
    w.Frames(1);
    EXPECT_EQ(ActiveEffects("FX_Actions_JumpMainCharacter"), c.dust) << c.dropHeight;
  }
}

TEST(GroundMovement, SemiGroundedSeesSolidGroundButNotAOneWayPlatform) {
  PlayerWorld w{"platforms.tmj"};
  w.Settle();
  eng::Animator* anim = w.land->currentAnimator();
  // Over the one-way platform (top at 7), well above the ground. The first step after the move
  // still runs as grounded; the probe runs from the second.
  PlaceFeet(w.player, 10.0f, 8.0f);
  w.Frames(2);
  EXPECT_FALSE(anim->GetBool("SemiGrounded"));
  // Over bare ground within 1.5 units.
  PlaceFeet(w.player, 5.0f, 5.0f);
  w.Frames(2);
  EXPECT_TRUE(anim->GetBool("SemiGrounded"));
}
