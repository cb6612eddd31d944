// Water: entering and leaving the volume, sinking, strokes, the surface and edge rules, the tilt.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "game/Tags.h"
#include "tests/game/controller/PlayerWorld.h"

using namespace Tavro;
using namespace Testing;

namespace {
// The pool of water.tmj: banks at y = 10 (x < 10 and x > 22), the floor at y = 4, water up to 9.5.
struct Pool {
  PlayerWorld w{"water.tmj"};
  Pool(float x, float feet) {
    w.Settle();
    PlaceFeet(w.player, x, feet);
    w.Frames(2);  // the trigger pass enters the water
  }
  void Tap() {
    w.Press(InputType::Jump);
    w.Release(InputType::Jump);
    w.Frames(1);
  }
};
}  // namespace

TEST(Water, EnteringSwitchesToTheWaterMovementAndSinksAtFiveUnitsPerSecondSquared) {
  Pool p(16.0f, 8.0f);
  ASSERT_TRUE(p.w.water->enabled());
  EXPECT_FALSE(p.w.land->enabled());
  EXPECT_TRUE(p.w.player->animator->GetBool("UnderWater"));
  EXPECT_TRUE(p.w.player->bubbleBreathing->activeSelf());
  const float v = p.w.water->_movement.y;
  p.w.Frames(10);
  EXPECT_NEAR(p.w.water->_movement.y - v, -10 * 5.0f * 0.02f, 1e-4f);
  // On the bottom the sinking speed stays at one step of land gravity.
  p.w.FramesUntil([&] { return p.w.body->IsGrounded(); }, 600);
  p.w.Frames(5);
  EXPECT_NEAR(Feet(p.w.player), 4.0f, 1e-3f);
  EXPECT_FLOAT_EQ(p.w.water->_movement.y, -35.0f * 0.02f);
}

TEST(Water, AStrokeUnderTheSurfaceRisesAtThreeAndATapAtTheSurfaceDoesNothing) {
  {
    Pool p(16.0f, 6.0f);
    p.Tap();
    EXPECT_FLOAT_EQ(p.w.water->_movement.y, 3.0f);
    EXPECT_FALSE(p.w.water->isSurfaceWater());
  }
  {
    Pool p(16.0f, 9.0f);  // head above the water, no bank within 1.3 units
    const float v = p.w.water->_movement.y;
    p.Tap();
    EXPECT_TRUE(p.w.water->isSurfaceWater());
    EXPECT_FALSE(p.w.water->isEdgeWater());
    EXPECT_LT(p.w.water->_movement.y, v) << "no stroke: still sinking";
  }
}

TEST(Water, ATapAtTheSurfaceNextToABankLeapsOutAndKeepsRisingOnLand) {
  Pool p(21.2f, 9.0f);  // facing right, the bank at x = 22
  p.Tap();
  EXPECT_TRUE(p.w.water->isEdgeWater());
  EXPECT_FLOAT_EQ(p.w.water->_movement.y, 15.0f);
  EXPECT_EQ(p.w.land->_movement, eng::Vec2(0.0f, 10.0f));
  const int frames = p.w.FramesUntil([&] { return p.w.land->enabled(); }, 60);
  ASSERT_GT(frames, 0) << "left the water";
  EXPECT_FALSE(p.w.water->enabled());
  EXPECT_FALSE(p.w.player->animator->GetBool("UnderWater"));
  EXPECT_GT(p.w.land->_movement.y, 0.0f) << "still rising on land";
  EXPECT_EQ(p.w.player->transform()->localRotation(), eng::Quat::Identity());
}

TEST(Water, ASwimmerTiltsTwoPercentPerStepTowardsThirtyDegrees) {
  Pool p(12.0f, 6.0f);
  p.w.Press(InputType::MoveRight);
  p.w.Frames(3);  // the facing object turns first
  const eng::Quat target = eng::Quat::Euler(0, 0, -30.0f);
  const float before = eng::Quat::Angle(p.w.player->transform()->localRotation(), target);
  p.w.Frames(1);
  const float after = eng::Quat::Angle(p.w.player->transform()->localRotation(), target);
  EXPECT_GT(before, 20.0f);
  EXPECT_NEAR(after, before * 0.98f, 0.2f);
  // Reversing turns the facing object round at once with the default swing speed.
  p.w.Release(InputType::MoveRight);
  p.w.Press(InputType::MoveLeft);
  p.w.Frames(1);
  EXPECT_NEAR(p.w.player->goRotate->transform()->localEulerAngles().y, 180.0f, 0.05f);
  EXPECT_LT(p.w.player->goRotate->transform()->localScale().z, 0.0f);
}

TEST(Water, LeavingTheWaterWhileDeadLeavesTheLandMovementOff) {
  Pool p(16.0f, 6.0f);
  p.w.player->ForceDead(false);  // disabling the collider ends the overlap at once
  EXPECT_FALSE(p.w.land->enabled());
  EXPECT_FALSE(p.w.water->enabled());
  EXPECT_FALSE(p.w.player->animator->GetBool("UnderWater"));
  EXPECT_FALSE(p.w.player->bubbleBreathing->activeSelf());
}

TEST(Water, TouchingVolumesAreOneBodyOfWaterLeftOnlyAtTheLast) {
  // A second water volume over part of the pool (a pool drawn as two rectangles): leaving one of them
  // while still inside the other keeps the player swimming; leaving the last one ends the swim.
  Pool p(16.0f, 6.0f);
  ASSERT_TRUE(p.w.water->enabled());
  eng::GameObject* pool = eng::GameObject::FindWithTag(Tags::kWater);
  ASSERT_NE(pool, nullptr);
  eng::GameObject* extra = eng::GameObject::Create("MoreWater");
  extra->tag = Tags::kWater;
  extra->SetLayer(pool->layer());
  extra->transform()->SetPosition(p.w.player->transform()->position());
  auto* box = extra->AddComponent<eng::BoxCollider2D>();
  box->SetSize({3.0f, 3.0f});
  box->SetIsTrigger(true);
  p.w.Frames(2);
  box->SetEnabled(false);  // the player leaves the extra volume, still in the pool
  p.w.Frames(2);
  EXPECT_TRUE(p.w.water->enabled()) << "leaving one of two touching volumes ended the swim";
  EXPECT_FALSE(p.w.land->enabled());
  EXPECT_TRUE(p.w.player->animator->GetBool("UnderWater"));
  PlaceFeet(p.w.player, 5.0f, 10.0f);  // onto the left bank: out of the last volume
  p.w.Frames(3);
  EXPECT_FALSE(p.w.water->enabled());
  EXPECT_TRUE(p.w.land->enabled());
  EXPECT_FALSE(p.w.player->animator->GetBool("UnderWater"));
}
