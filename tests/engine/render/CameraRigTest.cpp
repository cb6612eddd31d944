#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"

using namespace eng;

namespace {
class CameraRigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    camera = camGo->AddComponent<Camera>();
    player = GameObject::Create("Player")->transform();
    rig = GameObject::Create("Rig")->AddComponent<CameraRig>();
    rig->offset = {0, 0};
    rig->deadZone = {0, 0};
    rig->Follow(player);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick();
  }
  Vec2 Cam() const { return camera->transform()->position().xy(); }
  World world{WorldSettings{1.0 / 60.0}};
  Camera* camera = nullptr;
  Transform* player = nullptr;
  CameraRig* rig = nullptr;
};
}  // namespace

TEST_F(CameraRigTest, SnapsThenFollowsWithDampingWithoutOvershoot) {
  player->SetPosition({5, 2, 0});
  Frames(1);
  EXPECT_FLOAT_EQ(Cam().x, 5);  // the first frame snaps
  player->SetPosition({15, 2, 0});
  Frames(1);
  float after1 = Cam().x;
  EXPECT_GT(after1, 5);
  EXPECT_LT(after1, 15);
  Frames(120);
  EXPECT_NEAR(Cam().x, 15, 1e-3);
  EXPECT_LE(Cam().x, 15.0f);
}

TEST_F(CameraRigTest, StopFollowingLeavesTheViewAndResumingFollowsAgain) {
  player->SetPosition({3, 0, 0});
  Frames(1);
  rig->SetFollowing(false);
  player->SetPosition({30, 0, 0});
  Frames(60);
  EXPECT_FLOAT_EQ(Cam().x, 3);
  rig->SetEnabled(true);
  rig->SetFollowing(true);
  Frames(200);
  EXPECT_NEAR(Cam().x, 30, 1e-2);
  // Disabling the rig (the game's "disable the virtual camera") stops it too.
  rig->SetEnabled(false);
  player->SetPosition({50, 0, 0});
  Frames(30);
  EXPECT_NEAR(Cam().x, 30, 1e-2);
}

TEST_F(CameraRigTest, LevelBoundsKeepTheViewInsideAndDeadZoneAbsorbsSmallMoves) {
  rig->useBounds = true;
  rig->bounds = {0, 0, 100, 20};
  player->SetPosition({1, 1, 0});
  Frames(1);
  // The view is 20 x 11.25 units: its centre stays at least half of that inside the bounds.
  EXPECT_FLOAT_EQ(Cam().x, 10);
  EXPECT_FLOAT_EQ(Cam().y, 5.625f);
  player->SetPosition({99, 19, 0});
  rig->Snap();
  Frames(1);
  EXPECT_FLOAT_EQ(Cam().x, 90);
  EXPECT_FLOAT_EQ(Cam().y, 20 - 5.625f);

  rig->useBounds = false;
  rig->deadZone = {1, 1};
  player->SetPosition({50, 5, 0});
  rig->Snap();
  Frames(1);
  player->SetPosition({50.8f, 5.5f, 0});
  Frames(30);
  EXPECT_FLOAT_EQ(Cam().x, 50);
  EXPECT_FLOAT_EQ(Cam().y, 5);
}

TEST_F(CameraRigTest, ShakeOffsetsTheViewThenFadesAndFreezesWithTimeScale) {
  player->SetPosition({0, 0, 0});
  Frames(1);
  rig->Shake(0.1f, 0.3f);
  Frames(1);
  Vec2 off = camera->shakeOffset;
  EXPECT_GT(off.Magnitude(), 0.0f);
  EXPECT_LE(std::fabs(off.x), 0.3f);
  EXPECT_FLOAT_EQ(Cam().x, 0);  // the transform stays; only the view moves
  Frames(10);
  EXPECT_EQ(camera->shakeOffset, (Vec2{0, 0}));

  Time::SetTimeScale(0);
  player->SetPosition({10, 0, 0});
  Frames(10);
  EXPECT_FLOAT_EQ(Cam().x, 0);
  Time::SetTimeScale(1);
}

TEST_F(CameraRigTest, ScreenPointsRoundTripInDesignPixels) {
  camera->transform()->SetPosition({10, 4, 0});
  rig->SetEnabled(false);
  Vec2 s = camera->WorldToScreenPoint({11, 5, 0});
  EXPECT_FLOAT_EQ(s.x, 640 + 64);
  EXPECT_FLOAT_EQ(s.y, 360 - 64);
  Vec3 w = camera->ScreenToWorldPoint(s);
  EXPECT_FLOAT_EQ(w.x, 11);
  EXPECT_FLOAT_EQ(w.y, 5);
  EXPECT_TRUE(camera->IsVisible({19.9f, 4, 0}));
  EXPECT_FALSE(camera->IsVisible({20.1f, 4, 0}));
}

TEST_F(CameraRigTest, LeadRunsAheadInTheDirectionOfMotionBothWaysAndStaysWhileStanding) {
  rig->lookAhead = 3;
  rig->lookAheadDamping = 0.2f;
  rig->damping = {0, 0};
  player->SetPosition({0, 0, 0});
  Frames(1);
  EXPECT_FLOAT_EQ(Cam().x, 3);  // a start leads to the right
  // Run left at 6 units/s for 2 s: the lead swings over to the left of the target.
  float x = 0;
  for (int i = 0; i < 120; ++i) {
    x -= 0.1f;
    player->SetPosition({x, 0, 0});
    Frames(1);
  }
  EXPECT_NEAR(Cam().x - x, -3, 0.05f);
  // Standing keeps the lead where it was.
  Frames(60);
  EXPECT_NEAR(Cam().x - x, -3, 0.05f);
  // Running right again brings it back ahead on the right.
  for (int i = 0; i < 120; ++i) {
    x += 0.1f;
    player->SetPosition({x, 0, 0});
    Frames(1);
  }
  EXPECT_NEAR(Cam().x - x, 3, 0.05f);
}

TEST_F(CameraRigTest, HeldGroundHeightIgnoresAJumpRisesPastTheThresholdOrOnALandingAndFallsAtOnce) {
  rig->riseThreshold = 4;
  rig->damping = {0, 0};
  player->SetPosition({0, 2, 0});
  Frames(1);
  EXPECT_FLOAT_EQ(Cam().y, 2);
  // A jump of 3.5 units up and back: the view holds the ground's height throughout.
  for (float y : {2.5f, 3.5f, 4.5f, 5.5f, 5.0f, 4.0f, 3.0f, 2.0f}) {
    player->SetPosition({0, y, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(Cam().y, 2) << "target at " << y;
  }
  // Climbing past the threshold moves the view by the excess only.
  player->SetPosition({0, 7, 0});
  Frames(1);
  EXPECT_FLOAT_EQ(Cam().y, 3);
  // Standing on a higher ledge: once settled, the view takes the ledge's height.
  player->SetPosition({0, 4, 0});
  Frames(3);
  EXPECT_FLOAT_EQ(Cam().y, 2);  // not settled yet (0.1 s)
  Frames(10);
  EXPECT_FLOAT_EQ(Cam().y, 4);
  // Dropping below the held height follows down in the same frame.
  player->SetPosition({0, 1, 0});
  Frames(1);
  EXPECT_FLOAT_EQ(Cam().y, 1);
  player->SetPosition({0, -3, 0});
  Frames(1);
  EXPECT_FLOAT_EQ(Cam().y, -3);
}
