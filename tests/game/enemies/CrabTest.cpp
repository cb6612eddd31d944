// The crab: the run/rest cycle, turning at ledges only while it moves, and its stomp and shot deaths.
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Layers.h"
#include "game/enemies/Crab.h"
#include "tests/game/world/LevelTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

// Places a crab in a test level, advances time and checks where it is, which state it is in and
// which deaths were recorded. A living crab alternates between running and resting, and its run
// and idle times are set before the first step so that the timings below hold. Both deaths end
// with the object destroyed, and the first one blocks any later one. A raw Crab pointer is
// therefore good only until that removal, and an eng::Ref is used to observe it.
class CrabTest : public LevelTest {
 protected:
  Crab* MakeCrab(eng::Vec3 feet) { return Place("Crab", feet)->GetComponent<Crab>(); }
};

TEST_F(CrabTest, RunsForItsRunTimeThenRestsForItsIdleTimeAndRepeats) {
  Solid("floor", {0, -0.5f}, {40, 1});
  Crab* crab = MakeCrab({0, 0, 0});
  crab->runTime = 2.0f;
  crab->idleTime = 1.0f;
  Seconds(1.0);
  EXPECT_EQ(crab->CurrentState(), Crab::State::Running);
  // The crab sets off to the left at one unit per second, so one second takes it from 0 to about
  // -1.
  EXPECT_NEAR(crab->transform()->position().x, -1.0f, 0.05f);
  Seconds(1.1);  // past the run time
  EXPECT_EQ(crab->CurrentState(), Crab::State::Resting);
  EXPECT_TRUE(crab->idle);
  const float restX = crab->transform()->position().x;
  EXPECT_NEAR(restX, -2.0f, 0.05f);
  // 2.9 seconds have passed in all; the rest began at 2.0 and lasts until 3.0. The next 0.3
  // seconds cross that end.
  Seconds(0.8);
  EXPECT_EQ(crab->transform()->position().x, restX);  // stands still while resting
  Seconds(0.3);
  EXPECT_EQ(crab->CurrentState(), Crab::State::Running);
  EXPECT_FALSE(crab->idle);
  Seconds(0.5);
  EXPECT_LT(crab->transform()->position().x, restX - 0.3f);
}

TEST_F(CrabTest, ASwitchToRestingShowsTheRestOnThatVeryStep) {
  Solid("floor", {0, -0.5f}, {40, 1});
  Crab* crab = MakeCrab({0, 0, 0});
  crab->runTime = 0.5f;
  eng::Animator* animator = crab->GetComponent<eng::Animator>();
  ASSERT_NE(animator, nullptr);
  Frames(1);
  EXPECT_EQ(animator->GetFloat("Move"), 10.0f);
  // Single steps stop the loop on the very step that switches state, so a Move value updated one
  // step late would still read 10. The limit of 120 steps only guards against a crab that does not
  // rest.
  for (int i = 0; i < 120 && crab->CurrentState() == Crab::State::Running; ++i) Frames(1);
  ASSERT_EQ(crab->CurrentState(), Crab::State::Resting);
  EXPECT_EQ(animator->GetFloat("Move"), 0.0f);
}

TEST_F(CrabTest, TurnsBackAtALedgeWhileRunning) {
  Solid("ledge", {0, -0.5f}, {4, 1});  // ground from x = -2 to 2
  Crab* crab = MakeCrab({0, 0, 0});
  // Far longer than the five seconds simulated, so no rest interrupts the walk between the ledges.
  crab->runTime = 100.0f;
  Seconds(2.0);
  // The left edge at x = -2 is less than two seconds away, so by now the crab has turned and is
  // heading right.
  EXPECT_EQ(crab->MoveDirection().x, 1.0f);
  EXPECT_GT(crab->transform()->position().x, -1.6f);
  Seconds(3.0);
  EXPECT_EQ(crab->MoveDirection().x, -1.0f);  // and back again at the right ledge
  const float x = crab->transform()->position().x;
  EXPECT_GT(x, -2.0f);
  EXPECT_LT(x, 2.0f);
}

TEST_F(CrabTest, StompFlattensItWithoutTheShellRunOverRuleAndPaysOnce) {
  Solid("floor", {0, -0.5f}, {20, 1});
  Crab* crab = MakeCrab({0, 0, 0});
  // A ground mask holding the enemies' layer does not turn a crab's stomp into a shot death.
  crab->groundLayer = Layers::kGroundMask | Layers::kEnemyMask;
  // Becomes empty once the object is destroyed, which the last check relies on.
  eng::Ref<eng::GameObject> ref(crab->gameObject());
  crab->DeadByJumpOn(nullptr);
  crab->DeadByJumpOn(nullptr);
  crab->DeadByBullet();
  ASSERT_EQ(kills.size(), 1u);
  // The kill is recorded one unit above the crab's feet, which stand at y = 0.
  EXPECT_NEAR(kills[0].y, 1.0f, 1e-4f);
  EXPECT_FALSE(crab->AllowMove());
  EXPECT_FALSE(crab->BoxCollider()->enabled());
  EXPECT_FALSE(crab->Body()->simulated());
  EXPECT_EQ(crab->GetComponent<eng::SpriteRenderer>()->sprite, "enemies/crab_squashed");
  Seconds(0.3);
  EXPECT_NEAR(crab->transform()->localScale().y, 0.02f, 1e-3f);
  const float x = crab->transform()->position().x;
  Seconds(1.0);
  EXPECT_EQ(crab->transform()->position().x, x);
  // 3.3 seconds after the stomp in total; the flattened crab was still present at 1.3.
  Seconds(2.0);
  EXPECT_FALSE(ref);
}

TEST_F(CrabTest, ShotCrabFallsUpsideDownShowingItsHitFrame) {
  Crab* crab = MakeCrab({0, 0, 0});
  eng::Ref<eng::GameObject> ref(crab->gameObject());
  crab->DeadByBullet();
  // A stomp after the shot must not add a second kill or replace the hit frame with the squashed
  // one.
  crab->DeadByJumpOn(nullptr);
  ASSERT_EQ(kills.size(), 1u);
  EXPECT_EQ(crab->transform()->localScale(), eng::Vec3(1, -1, 1));
  EXPECT_EQ(crab->GetComponent<eng::SpriteRenderer>()->sprite, "enemies/crab_hit");
  Seconds(3.1);
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace Testing
