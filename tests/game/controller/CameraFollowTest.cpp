// The level camera (Prefabs/LevelCamera) following the real player on flat ground: the view's size,
// the floor kept in sight through a held jump, and the lead on both sides.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "tests/game/controller/PlayerWorld.h"

using namespace Tavro;
using namespace Testing;

namespace {
constexpr float kFloorY = 4.0f;  // camera.tmj: the ground's top
}

TEST(LevelCamera, ShowsFourteenTilesOfHeightAt16By9) {
  PlayerWorld w{"camera.tmj", 1.0 / 60.0};
  eng::Camera* camera = eng::Camera::main();
  ASSERT_NE(camera, nullptr);
  const eng::Rect view = camera->ViewRect();
  EXPECT_NEAR(view.height, 14.0f, 0.5f);
  EXPECT_FLOAT_EQ(view.width / view.height, 16.0f / 9.0f);
}

TEST(LevelCamera, TheFloorStaysInViewThroughAHeldJumpAndThePlayerToo) {
  PlayerWorld w{"camera.tmj", 1.0 / 60.0};
  eng::Camera* camera = eng::Camera::main();
  ASSERT_NE(camera, nullptr);
  w.Settle(60);
  ASSERT_TRUE(w.body->IsGrounded());
  w.Press(InputType::Jump);
  float peak = Feet(w.player);
  bool left = false;
  // One whole held jump, from the take-off to the landing.
  for (int frame = 0; frame < 120 && !(left && w.body->IsGrounded()); ++frame) {
    w.Frames(1);
    left = left || !w.body->IsGrounded();
    peak = std::max(peak, Feet(w.player));
    const eng::Rect view = camera->ViewRect();
    EXPECT_GE(kFloorY, view.y + 0.5f) << "frame " << frame << ": the floor left the bottom of the view";
    EXPECT_LE(Feet(w.player) + 1.6f, view.y + view.height) << "frame " << frame << ": the head left the top";
  }
  w.Release(InputType::Jump);
  EXPECT_GT(peak - kFloorY, 5.0f);  // a full held jump was checked
  EXPECT_TRUE(left && w.body->IsGrounded());
}

TEST(LevelCamera, LeadsAheadOfThePlayerInTheDirectionOfRunningBothWays) {
  PlayerWorld w{"camera.tmj", 1.0 / 60.0};
  eng::Camera* camera = eng::Camera::main();
  ASSERT_NE(camera, nullptr);
  w.Settle(30);
  // Start at x = 5, run right to the middle of the map, where the bounds leave the view free.
  w.Press(InputType::MoveRight);
  w.FramesUntil([&] { return w.player->transform()->position().x > 22.0f; }, 600);
  w.Release(InputType::MoveRight);
  w.Frames(90);
  const float aheadRight = camera->ViewCenter().x - w.player->transform()->position().x;
  EXPECT_GT(aheadRight, 2.0f);
  w.Press(InputType::MoveLeft);
  w.FramesUntil([&] { return w.player->transform()->position().x < 18.0f; }, 600);
  w.Release(InputType::MoveLeft);
  w.Frames(90);
  const float aheadLeft = camera->ViewCenter().x - w.player->transform()->position().x;
  EXPECT_LT(aheadLeft, -2.0f);
}
