// Solid contacts and the simulation: collision callbacks with normals, the layer matrix, gravity,
// mass and kinematic moves written back to transforms.
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace Testing {
namespace {

using eng::RigidbodyType2D;
using eng::Vec2;

TEST_F(PhysicsTest, CollisionEnterCarriesContactPointsAndNormalsSeenFromEachSide) {
  auto* ground = Box("ground", {0, 0}, {10, 1}, 3);
  auto* crate = Body("crate", {0, 1.2f}, {1, 1}, RigidbodyType2D::Dynamic, 0);
  Recorder* crateLog = Record(crate);
  Recorder* groundLog = Record(ground);
  Steps(30);
  ASSERT_EQ(Take(), (Lines{"ground hit crate", "crate hit ground"}));  // older collider first

  const eng::Collision2D& seenByCrate = crateLog->collisions.at(0);
  EXPECT_EQ(seenByCrate.collider, ground);
  EXPECT_EQ(seenByCrate.otherCollider, crate->GetComponent<eng::BoxCollider2D>());
  EXPECT_EQ(seenByCrate.rigidbody, nullptr);
  EXPECT_EQ(seenByCrate.otherRigidbody, crate);
  EXPECT_EQ(seenByCrate.gameObject, ground->gameObject());
  ASSERT_EQ(seenByCrate.contactCount(), 2);
  for (const eng::ContactPoint2D& p : seenByCrate.contacts) {
    EXPECT_EQ(p.normal, (Vec2{0, 1}));  // exactly up: game code compares it with a tiny tolerance
    EXPECT_NEAR(p.point.y, 0.5f, 0.02f);
    EXPECT_NEAR(std::fabs(p.point.x), 0.5f, 0.02f);
  }
  // Falling crate: the ground comes up towards it.
  EXPECT_GT(seenByCrate.relativeVelocity.y, 0.5f);
  const eng::Collision2D& seenByGround = groundLog->collisions.at(0);
  EXPECT_EQ(seenByGround.collider, crate->GetComponent<eng::BoxCollider2D>());
  EXPECT_EQ(seenByGround.contacts.at(0).normal, (Vec2{0, -1}));
  EXPECT_LT(seenByGround.relativeVelocity.y, -0.5f);
  // Resting on the ground, written back to the transform.
  EXPECT_NEAR(crate->transform()->position().y, 1.0f, 0.02f);

  Move(crate, {0, 5});  // lifted away by its transform
  Steps(1);
  EXPECT_EQ(Take(), (Lines{"ground unhit crate", "crate unhit ground"}));
  EXPECT_TRUE(crateLog->collisions.back().contacts.empty());
}

TEST_F(PhysicsTest, LayerMatrixStopsAContactButNotAQuery) {
  Box("ground", {0, 0}, {10, 1}, 3);
  auto* crate = Body("crate", {0, 2}, {1, 1}, RigidbodyType2D::Dynamic, 6);
  eng::Physics2D::IgnoreLayerCollision(3, 6, true);
  EXPECT_TRUE(eng::Physics2D::GetIgnoreLayerCollision(6, 3));
  EXPECT_FALSE(eng::Physics2D::GetIgnoreLayerCollision(3, 3));
  Record(crate);
  Steps(50);
  EXPECT_TRUE(Take().empty());
  EXPECT_LT(crate->transform()->position().y, -1.0f);  // fell through
  const eng::RaycastHit2D hit = eng::Physics2D::Raycast({0, 3}, {0, -1}, 10, (1 << 3) | (1 << 6));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject()->name, "ground");
  EXPECT_EQ(eng::Physics2D::Raycast(crate->position(), {0, -1}, 0, 1 << 6).rigidbody, crate);
}

TEST_F(PhysicsTest, ALayerChangeReachesTheNextStepWhateverQueriesRunBetween) {
  eng::Physics2D::IgnoreLayerCollision(3, 6, true);
  auto* floor = Box("floor", {0, 0}, {10, 1}, 3);
  auto* crate = Body("crate", {0, 1.2f}, {1, 1}, RigidbodyType2D::Dynamic, 0);
  Steps(30);
  ASSERT_NEAR(crate->transform()->position().y, 1.0f, 0.02f);  // resting on the floor

  // Cases: the change alone; a query between it and the step; a collider made just before it (the
  // next sync passes over everything) and a query between.
  struct Case {
    const char* name;
    bool newColliderFirst, queryBetween;
  };
  for (const Case& c :
       {Case{"alone", false, false}, Case{"query between", false, true}, Case{"after a new collider", true, true}}) {
    SCOPED_TRACE(c.name);
    Move(crate, {0, 1.0f});
    crate->SetVelocity({0, 0});
    floor->gameObject()->SetLayer(3);
    Steps(5);
    ASSERT_NEAR(crate->transform()->position().y, 1.0f, 0.02f);
    if (c.newColliderFirst) Box("pebble", {50, 50}, {1, 1}, 0);
    // The crate on 3 and the floor on 6 ignore each other.
    floor->gameObject()->SetLayer(6);
    crate->gameObject()->SetLayer(3);
    if (c.queryBetween) EXPECT_TRUE(eng::Physics2D::Raycast({0, 3}, {0, -1}, 10, 1 << 6));
    Steps(50);
    EXPECT_LT(crate->transform()->position().y, -1.0f);  // fell through
    crate->gameObject()->SetLayer(0);
  }
}

TEST_F(PhysicsTest, DynamicBodyFallsWithGravityTimesItsScale) {
  // Box2D integrates velocity first, then position: after n steps v = g n dt, y = y0 + g dt^2 n(n+1)/2.
  constexpr int kSteps = 25;
  constexpr float dt = 0.02f;
  const float scales[] = {1.0f, 2.0f, 0.5f, 0.0f};
  std::vector<eng::Rigidbody2D*> bodies;
  for (int i = 0; i < 4; ++i) {
    bodies.push_back(Body(std::string(1, static_cast<char>('a' + i)), {3.0f * static_cast<float>(i), 100}, {1, 1},
                          RigidbodyType2D::Dynamic));
    bodies.back()->SetGravityScale(scales[i]);
  }
  bodies[0]->SetMass(50);  // mass does not change a fall
  Steps(kSteps);
  ASSERT_EQ(eng::Time::fixedStepCount(), static_cast<std::uint64_t>(kSteps));
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(scales[i]);
    const float g = -9.81f * scales[i];
    EXPECT_NEAR(bodies[static_cast<std::size_t>(i)]->velocity().y, g * dt * kSteps, 1e-3f);
    EXPECT_NEAR(bodies[static_cast<std::size_t>(i)]->transform()->position().y,
                100 + g * dt * dt * kSteps * (kSteps + 1) / 2, 2e-3f);
  }
  eng::Physics2D::SetGravity({0, 0});
  bodies[3]->AddForce({2, 0}, eng::ForceMode2D::Impulse);    // 2 N*s on 1 kg
  bodies[0]->AddForce({100, 0}, eng::ForceMode2D::Impulse);  // on 50 kg
  Steps(1);
  EXPECT_NEAR(bodies[3]->velocity().x, 2.0f, 1e-4f);
  EXPECT_NEAR(bodies[0]->velocity().x, 2.0f, 1e-4f);
}

TEST_F(PhysicsTest, KinematicBodiesFollowVelocityAndMovePositionAndAreWrittenBack) {
  auto* lift = Body("lift", {0, 0}, {2, 0.5f}, RigidbodyType2D::Kinematic);
  lift->SetVelocity({0, 1});
  Steps(10);
  EXPECT_NEAR(lift->transform()->position().y, 0.2f, 1e-4f);
  EXPECT_NEAR(lift->position().y, 0.2f, 1e-4f);
  lift->SetVelocity({0, 0});
  lift->MovePosition({3, 1});
  Steps(1);
  EXPECT_EQ(lift->transform()->position(), (eng::Vec3{3, 1, 0}));
  EXPECT_EQ(lift->velocity(), (Vec2{0, 0}));

  // A spinning dynamic body turns its transform about z; a frozen one does not turn.
  eng::Physics2D::SetGravity({0, 0});
  auto* wheel = Body("wheel", {10, 0}, {1, 1}, RigidbodyType2D::Dynamic);
  wheel->SetAngularVelocity(90);
  Steps(50);
  EXPECT_NEAR(wheel->transform()->eulerAngles().z, 90.0f, 0.5f);
  EXPECT_NEAR(wheel->rotation(), 90.0f, 0.5f);
  wheel->SetFreezeRotation(true);
  wheel->SetAngularVelocity(90);
  Steps(10);
  EXPECT_NEAR(wheel->transform()->eulerAngles().z, 90.0f, 0.5f);
}

}  // namespace
}  // namespace Testing
