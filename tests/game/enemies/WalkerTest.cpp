// The ground monster base and the plain walker: probes, turning, both deaths and the reward paid once.
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/Layers.h"
#include "game/controller/PhysicHelper.h"
#include "game/enemies/MovingOnGroundMonster.h"
#include "tests/game/world/LevelTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

class WalkerTest : public LevelTest {
 protected:
  MovingOnGroundMonster* Walker(eng::Vec3 feet) { return Place("Walker", feet)->GetComponent<MovingOnGroundMonster>(); }
};

TEST_F(WalkerTest, EnemyOfAColliderIsFoundThroughTheRegistryAndForEnemiesMadeAfterIt) {
  Solid("floor", {0, -0.5f}, {20, 1});
  eng::GameObject* ground = Solid("block", {5, 0.5f}, {1, 1});
  MovingOnGroundMonster* before = Walker({-2, 0, 0});
  // Without a level registry the collider's own object answers.
  EXPECT_EQ(AGroundMonster::FromCollider(before->BoxCollider()), before);
  eng::GameObject::Create("registry")->AddComponent<PhysicHelper>();
  Frames(1);
  ASSERT_TRUE(PhysicHelper::HasInstance());
  MovingOnGroundMonster* after = Walker({2, 0, 0});
  Frames(1);
  EXPECT_EQ(AGroundMonster::FromCollider(before->BoxCollider()), before);
  EXPECT_EQ(AGroundMonster::FromCollider(after->BoxCollider()), after);  // not in the registry
  EXPECT_EQ(AGroundMonster::FromCollider(ground->GetComponent<eng::BoxCollider2D>()), nullptr);
  EXPECT_EQ(AGroundMonster::FromCollider(nullptr), nullptr);
}

TEST_F(WalkerTest, WalksAtOneUnitPerSecondAndTurnsAtAWall) {
  Solid("floor", {0, -0.5f}, {20, 1});
  Solid("wall", {-3.5f, 1}, {1, 2});
  MovingOnGroundMonster* walker = Walker({0, 0, 0});
  ASSERT_EQ(walker->MoveDirection().x, -1.0f);
  Seconds(1.0);
  EXPECT_NEAR(walker->transform()->position().x, -1.0f, 0.05f);
  // The wall's face is at x = -3; the front probe (0.51 of the width ahead, 0.2 long) finds it
  // about 0.23 units before the body's edge reaches it.
  Seconds(2.0);
  EXPECT_EQ(walker->MoveDirection().x, 1.0f);
  EXPECT_GT(walker->transform()->position().x, -2.6f);
  EXPECT_EQ(walker->transform()->localScale(), eng::Vec3(1, 1, 1));
}

TEST_F(WalkerTest, TurnsBackAtALedgeAndKeepsWalkingWhileGroundIsAhead) {
  Solid("ledge", {0, -0.5f}, {4, 1});  // ground from x = -2 to 2
  MovingOnGroundMonster* walker = Walker({0, 0, 0});
  Seconds(1.0);
  // Still on the ground: the diagonal probe from 0.1 above the feet meets the ground's top 0.53
  // ahead of the body's centre, so the turn comes at x = -1.47.
  EXPECT_EQ(walker->MoveDirection().x, -1.0f);
  Seconds(1.0);
  EXPECT_EQ(walker->MoveDirection().x, 1.0f);
  const float x = walker->transform()->position().x;
  EXPECT_GT(x, -1.5f);
  // Turned back to the right: identity rotation and scale.
  EXPECT_EQ(walker->transform()->localScale(), eng::Vec3(1, 1, 1));
  Seconds(2.6);
  EXPECT_EQ(walker->MoveDirection().x, -1.0f);  // and back again at the right ledge
}

TEST_F(WalkerTest, StompFlattensPaysTheRewardOneUnitUpOnceAndRemovesTheBody) {
  Solid("floor", {0, -0.5f}, {20, 1});
  MovingOnGroundMonster* walker = Walker({2, 0, 0});
  eng::GameObject* go = walker->gameObject();
  walker->DeadByJumpOn(nullptr);
  walker->DeadByJumpOn(nullptr);
  walker->DeadByBullet();
  ASSERT_EQ(kills.size(), 1u);
  EXPECT_NEAR(kills[0].y, 1.0f, 1e-4f);
  EXPECT_FALSE(walker->AllowMove());
  EXPECT_FALSE(walker->BoxCollider()->enabled());
  EXPECT_FALSE(walker->Body()->simulated());
  Seconds(0.3);
  EXPECT_NEAR(walker->transform()->localScale().y, 0.02f, 1e-3f);
  const float x = walker->transform()->position().x;
  Seconds(1.0);
  EXPECT_EQ(walker->transform()->position().x, x);  // no longer walks
  eng::Ref<eng::GameObject> ref(go);
  Seconds(2.0);
  EXPECT_FALSE(ref);
}

TEST_F(WalkerTest, ShotWalkerFallsUpsideDownAndIsGoneThreeSecondsLater) {
  MovingOnGroundMonster* walker = Walker({0, 0, 0});
  eng::Ref<eng::GameObject> ref(walker->gameObject());
  walker->DeadByBullet();
  walker->DeadByJumpOn(nullptr);
  ASSERT_EQ(kills.size(), 1u);
  EXPECT_NEAR(kills[0].y, 0.0f, 1e-4f);  // at the body, not raised
  EXPECT_EQ(walker->transform()->localScale(), eng::Vec3(1, -1, 1));
  eng::Rigidbody2D* body = walker->Body();
  EXPECT_EQ(body->bodyType(), eng::RigidbodyType2D::Dynamic);
  EXPECT_EQ(body->gravityScale(), 2.0f);
  const eng::Vec2 v = body->velocity();
  EXPECT_TRUE(v.x == -1.0f || v.x == 0.0f) << v.x;
  EXPECT_EQ(v.y, 10.0f);
  Seconds(0.5);
  EXPECT_GT(walker->transform()->position().y, 0.5f);  // thrown up, through the floor it no longer has
  Seconds(2.6);
  EXPECT_FALSE(ref);
}

TEST_F(WalkerTest, WalkerRunOverByShellsDiesAsIfShotWhenStomped) {
  MovingOnGroundMonster* walker = Walker({0, 0, 0});
  walker->groundLayer = Layers::kGroundMask | Layers::kEnemyMask;
  walker->DeadByJumpOn(nullptr);
  ASSERT_EQ(kills.size(), 1u);
  EXPECT_NEAR(kills[0].y, 0.0f, 1e-4f);
  EXPECT_EQ(walker->transform()->localScale(), eng::Vec3(1, -1, 1));
}

TEST_F(WalkerTest, StartedLeftWalksLeftWithoutTurningItsModel) {
  Solid("floor", {0, -0.5f}, {20, 1});
  MovingOnGroundMonster* walker = Walker({0, 0, 0});
  Seconds(0.5);
  EXPECT_LT(walker->transform()->position().x, -0.4f);
  EXPECT_EQ(walker->transform()->localScale(), eng::Vec3(1, 1, 1));
  EXPECT_EQ(walker->transform()->rotation(), eng::Quat::Identity());
}

}  // namespace
}  // namespace Testing
