// The raycast body on flat ground and at a wall: resting contact, wall stops and the wall flag.
#include <gtest/gtest.h>

#include "tests/game/controller/PlayerWorld.h"

using namespace Tavro;
using namespace Testing;

TEST(RaycastBody, RestsOnTheGroundWithTheFirstDownwardRayAtSkinWidth) {
  PlayerWorld w{"ground.tmj"};
  ASSERT_NE(w.player, nullptr);
  w.Settle();
  EXPECT_TRUE(w.body->IsGrounded());
  EXPECT_NEAR(Feet(w.player), 4.0f, 1e-4f);
  EXPECT_TRUE(w.body->collisionState().below);
  // A resting step changes nothing: the ray meets the ground at skinWidth and delta.y becomes 0.
  const eng::Vec3 before = w.player->transform()->position();
  w.body->Move({0, -2.1f});
  EXPECT_NEAR(w.player->transform()->position().y, before.y, 1e-5f);
  EXPECT_TRUE(w.body->IsGrounded());
}

TEST(RaycastBody, RaySpacingFollowsTheColliderAndTheSkin) {
  PlayerWorld w{"ground.tmj"};
  EXPECT_NEAR(w.body->verticalDistanceBetweenRays(), (1.576f - 0.06f) / 2.0f, 1e-5f);
  EXPECT_NEAR(w.body->horizontalDistanceBetweenRays(), (0.6f - 0.06f) / 2.0f, 1e-5f);
  w.player->Upgrade(false);
  EXPECT_NEAR(w.body->verticalDistanceBetweenRays(), (1.913f - 0.06f) / 2.0f, 1e-5f);
  EXPECT_NEAR(w.body->horizontalDistanceBetweenRays(), (0.65f - 0.06f) / 2.0f, 1e-5f);
}

TEST(RaycastBody, RunningIntoAWallStopsSkinWidthShortWithTheWallFlags) {
  PlayerWorld w{"ground.tmj"};
  w.Settle();
  PlaceFeet(w.player, 28.0f, 4.0f);
  w.Press(InputType::MoveRight);
  const int frames = w.FramesUntil([&] { return w.body->IsWallAhead(); }, 400);
  ASSERT_GT(frames, 0);
  // The ray origins (the collider shrunk by the skin) stop skinWidth short of the wall, so the
  // collider's face meets it.
  w.body->UpdateRaycastOrigin();
  EXPECT_NEAR(w.body->raycastOrigins().bottomRight.x, 30.0f - w.body->skinWidth, 1e-4f);
  EXPECT_NEAR(RightEdge(w.player), 30.0f, 1e-4f);
  EXPECT_TRUE(w.body->collisionState().right);
  // Pushing on does not move it and does not build up input.
  w.Frames(30);
  EXPECT_NEAR(RightEdge(w.player), 30.0f, 1e-4f);
  EXPECT_EQ(w.land->_movement.x, 0.0f);
  EXPECT_TRUE(w.body->IsWallAhead());
}

TEST(RaycastBody, AStillBodyReportsAWallOnlyOnTheSideItFaces) {
  struct Case {
    const char* what;
    float gap;  // from the collider's right edge to the wall at x = 30
    bool faceRight;
    bool wallAhead;
  } cases[] = {
      {"near, facing it", 0.015f, true, true},
      {"near, facing away", 0.015f, false, false},
      {"beyond the 0.02 reach", 0.03f, true, false},
  };
  for (const Case& c : cases) {
    PlayerWorld w{"ground.tmj"};
    w.Settle();
    const float half = w.body->boxCollider->size().x * 0.5f;
    PlaceFeet(w.player, 30.0f - c.gap - half, 4.0f);
    w.player->goRotate->transform()->SetLocalScale({1, 1, c.faceRight ? 1.0f : -1.0f});
    w.player->Move({0, 0});
    EXPECT_EQ(w.body->IsWallAhead(), c.wallAhead) << c.what;
    EXPECT_FALSE(w.body->collisionState().right) << c.what;
  }
}

TEST(RaycastBody, MovingAwayFromAWallBehindDoesNotReportIt) {
  PlayerWorld w{"ground.tmj"};
  w.Settle();
  // Wall on the right, player faces left and moves left.
  const float half = w.body->boxCollider->size().x * 0.5f;
  PlaceFeet(w.player, 30.0f - 0.01f - half, 4.0f);
  w.player->goRotate->transform()->SetLocalScale({1, 1, -1});
  w.player->Move({-1, 0});
  EXPECT_FALSE(w.body->IsWallAhead());
  w.player->goRotate->transform()->SetLocalScale({1, 1, 1});
  PlaceFeet(w.player, 30.0f - 0.01f - half, 4.0f);
  w.player->Move({-1, 0});
  EXPECT_TRUE(w.body->IsWallAhead()) << "facing the wall while backing away still reports it";
}

TEST(RaycastBody, CollisionStateHasItsTextForm) {
  CharacterCollisionState2D s;
  s.right = true;
  s.below = true;
  s.slopeAngle = 0;
  EXPECT_EQ(s.ToString(),
            "[CharacterCollisionState2D] r: True, l: False, a: False, b: True, movingDownSlope: False, angle: 0, "
            "wasGroundedLastFrame: False, becameGroundedThisFrame: False");
}
