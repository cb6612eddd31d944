// Hazards and projectiles: the fire bar's turn and the invincible pass, the lava ball's arc and rest,
// the trap's cycle, the cannon's range and side, and the fireball's bounce, lifetime and impacts.
#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/res/Instantiate.h"
#include "engine/res/ObjectPool.h"
#include "engine/res/Prefab.h"
#include "engine/res/Resources.h"
#include "game/controller/PlayerController.h"
#include "game/enemies/MovingOnGroundMonster.h"
#include "game/world/Bullet.h"
#include "game/world/Canon.h"
#include "game/world/FireBar.h"
#include "game/world/LavaFireball.h"
#include "game/world/Trap.h"
#include "tests/game/world/LevelTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

// Places hazards and projectiles in a small test world, runs simulated time with Seconds and
// Frames, and compares positions, states and counts with values worked out from speeds and
// timings. Throw supplies the fireball tests with pooled balls, while the other hazards are placed
// or instantiated from their prefabs. Waits add up within a test, so changing one shifts the
// moment at which each later check looks. Many checks sit shortly before or after an expected
// change, which pins its time from both sides.
class HazardsTest : public LevelTest {
 protected:
  // The ball is spawned from the current pool, so a spent one is expected to be inactive rather
  // than destroyed, and callers may still ask it for activeSelf().
  Bullet* Throw(eng::Vec3 at, bool right) {
    auto prefab = eng::Resources::LoadOrThrow<eng::Prefab>("Prefabs/Fireball");
    eng::GameObject* go = eng::ObjectPool::Current().Spawn(prefab, at);
    auto* bullet = go->GetComponent<Bullet>();
    bullet->Throw(right);
    return bullet;
  }
};

TEST_F(HazardsTest, FireBarTurnsOnceInFourSecondsAndSparesOnlyAnInvinciblePlayer) {
  Solid("floor", {0, -0.5f}, {20, 1});
  auto* bar = Place("FireBar", {0, 0.5f, 0})->GetComponent<FireBar>();
  Seconds(1.0);
  EXPECT_NEAR(bar->Angles().z, 90.0f, 1.0f);
  Seconds(3.0);
  EXPECT_NEAR(bar->Angles().z, 360.0f, 1.0f);
  // The bar's own angle is expected near 360 after a whole turn, so it is reduced by fmod before
  // being compared with the ball's local angle.
  EXPECT_NEAR(bar->fireball[2]->transform()->localEulerAngles().z, std::fmod(bar->Angles().z, 360.0f), 1.0f);

  for (bool invincible : {true, false}) {
    SCOPED_TRACE(invincible ? "invincible" : "plain");
    auto* player = Place("Player", {-6, 0.4f, 0})->GetComponent<PlayerController>();
    Seconds(0.2);
    if (invincible) player->TransformGod(false);
    player->Teleport({0, 0.4f, 0});  // in the bar's sweep
    // At 90 degrees a second this wait covers a quarter turn.
    Seconds(1.0);
    EXPECT_EQ(player->level(), invincible ? 1 : 0);
    // Each pass gets a fresh player, so the level left by the invincible pass cannot carry over
    // into the plain one.
    eng::Destroy(player->gameObject());
    Frames(1);
  }
}

TEST_F(HazardsTest, LavaBallRestsAtItsRootLeapsInAnArcAndRestsAgain) {
  eng::GameObject* ball = Place("LavaFireball", {0, 0, 0});
  Seconds(1.9);
  EXPECT_EQ(ball->transform()->position().y, 0.0f);  // resting for cooldownTime (2 s)
  float peak = 0;
  int frames = 0;
  while (frames < 300) {
    Frames(1);
    ++frames;
    const float y = ball->transform()->position().y;
    peak = std::max(peak, y);
    // Requiring a peak above 1 first keeps the loop from ending while the ball still rests at the
    // root, where y is also below 0.71.
    if (peak > 1.0f && y < 0.71f) break;  // back within sqrt(0.5) of the root
  }
  // 0.8 per step less 0.06 per step (the first step already 0.74, out of the rest circle): about
  // 4.9 units up, back after about 27 steps.
  EXPECT_NEAR(peak, 4.94f, 0.2f);
  // 0.1 s of the first rest remains after the 1.9 s wait, and 27 steps of 0.02 s take 0.54 s.
  EXPECT_NEAR(frames / 60.0, 0.1 + 0.54, 0.12);
  // The second rest is compared with wherever the ball stopped, not with 0, and 1.8 s stays inside
  // the 2 s cooldown.
  const float rest = ball->transform()->position().y;
  Seconds(1.8);
  EXPECT_EQ(ball->transform()->position().y, rest);
}

TEST_F(HazardsTest, TrapWaitsItsDelayRisesWaitsAndSinks) {
  auto asset = eng::Resources::LoadOrThrow<eng::Prefab>("Prefabs/Trap");
  eng::GameObject* go = nullptr;
  {
    // The timings are set before the batch's scope closes, so that the trap's first cycle already
    // runs on them. Both waits include the 0.4 s move: rise from 1.0 to 1.4, up until 3.0, sunk by
    // 3.4, next rise at 5.0.
    eng::AwakeBatch batch;
    go = eng::Instantiate(*asset, {0, 0, 0}, eng::Quat::Identity());
    auto* trap = go->GetComponent<Trap>();
    trap->delayStart = 1.0f;
    trap->timeWait = 2.0f;
    trap->timeCooldown = 2.0f;
    trap->moveTime = 0.4f;
  }
  eng::Transform* spikes = go->transform()->Find("Spikes");
  const float bottom = go->transform()->Find("Bottom")->position().y;
  const float top = go->transform()->Find("Top")->position().y;
  Seconds(0.95);
  EXPECT_EQ(spikes->position().y, bottom);
  Seconds(0.6);  // 1.55 s: risen over 0.4 s
  EXPECT_NEAR(spikes->position().y, top, 1e-3f);
  Seconds(1.3);  // 2.85 s: still up (up phase 2 s from 1.0)
  EXPECT_NEAR(spikes->position().y, top, 1e-3f);
  Seconds(0.6);  // 3.45 s: sinking began at 3.0
  EXPECT_NEAR(spikes->position().y, bottom, 1e-3f);
  Seconds(1.7);  // 5.15 s: the next rise began at 5.0
  // Only 0.15 s of the 0.4 s rise has passed, so the check asks for some height, not for the top.
  EXPECT_GT(spikes->position().y, bottom + 0.1f);
}

TEST_F(HazardsTest, CanonFiresOnlyAtAPlayerInRangeTowardsThePlayersSide) {
  Solid("floor", {0, -0.5f}, {200, 1});
  auto* canon = Place("Canon", {0, 0, 0})->GetComponent<Canon>();
  eng::GameObject* target = PlayerBody({0.5f, 0, 0}, false);
  canon->player = target;
  struct Case {
    float x;
    bool fires;
    bool right;
  } cases[] = {{0.5f, false, true}, {60.0f, false, true}, {6.0f, true, true}, {-8.0f, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    target->transform()->SetPosition({c.x, 0, 0});
    // Taking the difference around the direct call leaves out shots counted earlier.
    const int before = canon->ShotsFired();
    canon->Shoot();
    EXPECT_EQ(canon->ShotsFired() - before, c.fires ? 1 : 0);
    if (c.fires) {
      EXPECT_TRUE((c.right ? canon->_rightFx : canon->_leftFx)->gameObject()->activeSelf());
      EXPECT_FALSE((c.right ? canon->_leftFx : canon->_rightFx)->gameObject()->activeSelf());
      Seconds(1.5);  // the flash goes out after its effect's duration
      EXPECT_FALSE(canon->_rightFx->gameObject()->activeSelf());
      EXPECT_FALSE(canon->_leftFx->gameObject()->activeSelf());
    }
  }
}

TEST_F(HazardsTest, FireballBouncesAlongTheGroundAndIsTakenBackAfterTwoSeconds) {
  Solid("floor", {0, -0.5f}, {60, 1});
  Bullet* bullet = Throw({0, 1, 0}, true);
  eng::GameObject* go = bullet->gameObject();
  int bounces = 0;
  float lastVy = 0;
  // 100 frames are about 1.67 s, short of the 2 s lifetime; the later half second takes the total
  // to about 2.17 s, past it.
  for (int i = 0; i < 100; ++i) {
    Frames(1);
    if (!go->activeSelf()) break;
    // A bounce shows either as exactly 10 - 2.5 = 7.5, the upward speed less one frame's fall, or
    // as a climb from 5 or less to above 5.
    if (bullet->Velocity().y == 10.0f - 150.0f / 60.0f || (bullet->Velocity().y > 5.0f && lastVy <= 5.0f)) ++bounces;
    lastVy = bullet->Velocity().y;
    EXPECT_LT(go->transform()->position().y, 1.6f);
  }
  EXPECT_GE(bounces, 3);
  EXPECT_GT(go->transform()->position().x, 9.0f);  // 9 units/s
  Seconds(0.5);
  EXPECT_FALSE(go->activeSelf());  // back in the pool after 2 s
}

TEST_F(HazardsTest, FireballHittingAWallIsTakenBackAndOneHittingAnEnemyKillsIt) {
  Solid("floor", {0, -0.5f}, {60, 1});
  Solid("wall", {3.5f, 1}, {1, 2});
  Bullet* bullet = Throw({0, 0.5f, 0}, true);
  // The wall's near face is at x = 3, about a third of a second away at 9 units/s, so the ball
  // goes long before its lifetime could end it.
  Seconds(0.5);
  EXPECT_FALSE(bullet->gameObject()->activeSelf());

  auto* walker = Place("Walker", {-3, 0, 0})->GetComponent<MovingOnGroundMonster>();
  // The pool may hand out the first ball's object again, so the check on that ball has to come
  // before this throw.
  Bullet* second = Throw({0, 0.5f, 0}, false);
  Seconds(0.6);
  EXPECT_TRUE(walker->IsDead());
  EXPECT_EQ(kills.size(), 1u);
  EXPECT_FALSE(second->gameObject()->activeSelf());
}

TEST_F(HazardsTest, FireballPassesOverAnUnstruckInvisibleTileWithoutBouncing) {
  Solid("floor", {-5, -0.5f}, {10, 1});  // floor up to x = 0, then invisible tiles
  for (int i = 0; i < 6; ++i) Place("InvisibleTile", {0.5f + i, -0.5f, 0});
  Bullet* bullet = Throw({-0.5f, 0.3f, 0}, true);
  bool bouncedOverTiles = false;
  // 40 frames at 9 units/s carry the ball about 6 units, from -0.5 to 5.5, the end of the checked
  // stretch.
  for (int i = 0; i < 40 && bullet->gameObject()->activeSelf(); ++i) {
    Frames(1);
    const float x = bullet->transform()->position().x;
    // Starting at x = 1 leaves out the upward speed of a last bounce on the real floor, which ends
    // at 0.
    if (x > 1.0f && x < 5.5f && bullet->Velocity().y > 5.0f) bouncedOverTiles = true;
  }
  EXPECT_FALSE(bouncedOverTiles);
}

}  // namespace
}  // namespace Testing
