// The player's contact rules with a cannon ball, with the real player on a test map: a landing
// knocks the ball out and bounces, running into it hurts a small player, an invincible one knocks it
// out.
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/res/Instantiate.h"
#include "engine/res/Prefab.h"
#include "engine/res/Resources.h"
#include "game/controller/PlayerController.h"
#include "game/enemies/CanonBullet.h"
#include "tests/game/controller/PlayerWorld.h"

namespace Testing {
using namespace Tavro;
namespace {

CanonBullet* StillBall(eng::Vec3 at) {
  auto prefab = eng::Resources::LoadOrThrow<eng::Prefab>("Prefabs/CanonBullet");
  return eng::Instantiate(*prefab, at, eng::Quat::Identity())->GetComponent<CanonBullet>();
}

TEST(CanonBulletPlayer, ALandingKnocksTheBallOutAndThePlayerBouncesUnhurt) {
  PlayerWorld w{"ground.tmj"};
  w.Settle(30);
  CanonBullet* ball = StillBall({12, 4, 0});
  const float top = ball->col->bounds().max().y;
  PlaceFeet(w.player, 12.0f, top + 0.5f);
  ASSERT_GT(w.FramesUntil([&] { return ball->IsDead(); }, 60), 0);
  EXPECT_EQ(ball->CurrentState(), CanonBullet::State::Dead);
  EXPECT_EQ(w.player->level(), 1);
  w.Frames(2);
  EXPECT_GT(w.land->_movement.y, 10.0f) << "bounced off the ball";
}

TEST(CanonBulletPlayer, RunningIntoABallHurtsASmallPlayerAndAnInvincibleOneKnocksItOut) {
  for (bool godlike : {false, true}) {
    PlayerWorld w{"ground.tmj"};
    w.Settle(30);
    if (godlike) w.player->TransformGod(false);
    CanonBullet* ball = StillBall({12, 4, 0});
    PlaceFeet(w.player, 10.5f, 4.0f);
    w.Press(InputType::MoveRight);
    w.FramesUntil([&] { return ball->IsDead() || w.player->level() == 0; }, 200);
    EXPECT_EQ(ball->IsDead(), godlike) << godlike;
    EXPECT_EQ(w.player->level(), godlike ? 1 : 0) << godlike;
  }
}

}  // namespace
}  // namespace Testing
