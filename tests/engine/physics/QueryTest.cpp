// Ray casts, circle casts and overlaps: masks, triggers, nearest hits, start-inside hits, and
// transforms moved without a step.
#include <limits>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace Testing {
namespace {

using eng::Vec2;
using eng::Physics2D::Raycast;

TEST_F(PhysicsTest, RaycastReturnsTheNearestColliderOnTheMaskTriggersIncluded) {
  // Three unit boxes along +x: a trigger on layer 4, a wall on layer 3, an enemy on layer 6.
  auto* water = Box("water", {2, 0}, {1, 1}, 4, true);
  auto* wall = Box("wall", {4, 0}, {1, 1}, 3);
  auto* enemy = Box("enemy", {6, 0}, {1, 1}, 6);
  struct Case {
    int mask;
    float length;
    eng::Collider2D* expected;
    float distance;
  } cases[] = {
      {eng::Physics2D::kAllLayers, 100, water, 1.5f},
      {(1 << 3) | (1 << 6), 100, wall, 3.5f},
      {1 << 6, 100, enemy, 5.5f},
      {1 << 3, 3.4f, nullptr, 0},  // too short to reach the wall
      {1 << 0, 100, nullptr, 0},   // nothing on layer 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mask " << c.mask << " length " << c.length);
    const eng::RaycastHit2D hit = Raycast({0, 0}, {2, 0}, c.length, c.mask);
    ASSERT_EQ(hit.collider, c.expected);
    if (!c.expected) {
      EXPECT_FALSE(hit);
      continue;
    }
    EXPECT_TRUE(hit);
    EXPECT_NEAR(hit.distance, c.distance, 1e-5f);
    EXPECT_NEAR(hit.fraction, c.distance / c.length, 1e-5f);
    EXPECT_NEAR(hit.point.x, c.distance, 1e-5f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-5f);
    EXPECT_EQ(hit.transform, c.expected->transform());
    EXPECT_EQ(hit.rigidbody, nullptr);
  }
}

TEST_F(PhysicsTest, RayStartingInsideAColliderReportsItAtDistanceZero) {
  auto* ground = Box("ground", {0, 0}, {4, 2}, 3);
  auto* far = Box("far", {0, -5}, {4, 2}, 3);
  const eng::RaycastHit2D hit = Raycast({0.5f, 0.2f}, {0, -1}, 10, 1 << 3);
  ASSERT_EQ(hit.collider, ground);
  EXPECT_EQ(hit.distance, 0.0f);
  EXPECT_EQ(hit.fraction, 0.0f);
  EXPECT_EQ(hit.point, (Vec2{0.5f, 0.2f}));
  EXPECT_EQ(hit.normal, (Vec2{0, 1}));  // against the ray

  const auto all = eng::Physics2D::RaycastAll({0.5f, 0.2f}, {0, -1}, 10, 1 << 3);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider, ground);
  EXPECT_EQ(all[0].distance, 0.0f);
  EXPECT_EQ(all[1].collider, far);
  EXPECT_NEAR(all[1].distance, 0.2f + 4.0f, 1e-5f);

  // A zero-length ray still finds the collider around its origin, and nothing elsewhere.
  EXPECT_EQ(Raycast({0.5f, 0.2f}, {0, 0}, 0, 1 << 3).collider, ground);
  EXPECT_FALSE(Raycast({0.5f, 3.0f}, {0, 0}, 0, 1 << 3));
  // So does a ray too short to move its end in float, or one that is not finite (Box2D asserts on
  // both): the player's casts far out with a skin of 1e-9 did.
  EXPECT_EQ(Raycast({0.5f, 0.2f}, {0, -1}, 1e-9f, 1 << 3).collider, ground);
  EXPECT_FALSE(Raycast({100000.5f, 3.0f}, {0, -1}, 1e-9f, 1 << 3));
  EXPECT_FALSE(Raycast({0.5f, 3.0f}, {std::numeric_limits<float>::quiet_NaN(), -1}, 10, 1 << 3));

  // Around the origin: the oldest collider on the mask wins over younger ones around it and over
  // nearer hits ahead; one off the mask is passed through.
  auto* shell = Box("shell", {20, 0}, {6, 6}, 5);
  Box("younger", {20, 0}, {2, 2}, 3, true);
  auto* ahead = Box("ahead", {20, -1.5f}, {1, 1}, 3);
  EXPECT_EQ(Raycast({20, 0}, {0, -1}, 10, (1 << 3) | (1 << 5)).collider, shell);
  EXPECT_EQ(Raycast({20, 0}, {0, -1}, 10, 1 << 3).collider->gameObject()->name, "younger");
  EXPECT_EQ(Raycast({20, 0}, {0, -1}, 10, 1 << 3).distance, 0.0f);
  shell->gameObject()->SetLayer(3);
  ahead->gameObject()->SetLayer(5);
  EXPECT_EQ(Raycast({20, 0}, {0, -1}, 10, 1 << 3).collider, shell);
  const eng::RaycastHit2D past = Raycast({20, 2}, {0, -1}, 10, 1 << 5);  // through the others to "ahead"
  EXPECT_EQ(past.collider, ahead);
  EXPECT_NEAR(past.distance, 3.0f, 1e-5f);
}

TEST_F(PhysicsTest, MovesAndResizesAreSeenByTheNextQueryWithoutAStep) {
  auto* wall = Box("wall", {10, 0}, {1, 1}, 3);
  auto* platform = Body("platform", {20, 0}, {1, 1}, eng::RigidbodyType2D::Kinematic, 3);
  auto* parent = eng::GameObject::Create("parent");
  auto* child = Box("child", {30, 0}, {1, 1}, 3, false, parent->transform());
  ASSERT_EQ(Raycast({0, 0}, {1, 0}, 100, 1 << 3).collider, wall);

  Move(wall, {10, 5});
  EXPECT_EQ(Raycast({0, 0}, {1, 0}, 100, 1 << 3).collider, platform->GetComponent<eng::BoxCollider2D>());
  Move(platform, {20, 5});
  EXPECT_EQ(Raycast({0, 0}, {1, 0}, 100, 1 << 3).collider, child);
  parent->transform()->SetPosition({-8, 0, 0});  // the child follows its parent to x = 22
  EXPECT_NEAR(Raycast({0, 0}, {1, 0}, 100, 1 << 3).distance, 21.5f, 1e-4f);
  child->SetSize({3, 1});
  EXPECT_NEAR(Raycast({0, 0}, {1, 0}, 100, 1 << 3).distance, 20.5f, 1e-4f);
  child->SetOffset({-1, 0});
  EXPECT_NEAR(Raycast({0, 0}, {1, 0}, 100, 1 << 3).distance, 19.5f, 1e-4f);
  // A layer change is seen too.
  child->gameObject()->SetLayer(6);
  EXPECT_FALSE(Raycast({0, 0}, {1, 0}, 100, 1 << 3));
  EXPECT_EQ(Raycast({0, 0}, {1, 0}, 100, 1 << 6).collider, child);
}

TEST_F(PhysicsTest, QueriesFollowMovesOfAnyParentAcrossReparentingAndReEnabling) {
  auto* root = eng::GameObject::Create("root");
  auto* mid = eng::GameObject::Create("mid", root->transform());
  auto* box = Box("box", {30, 0}, {1, 1}, 3, false, mid->transform());
  auto* other = eng::GameObject::Create("other");  // made after the box: nothing below it is watched yet
  auto ray = [&] { return Raycast({0, 0}, {1, 0}, 100, 1 << 3).distance; };
  ASSERT_NEAR(ray(), 29.5f, 1e-4f);

  root->transform()->SetPosition({-10, 0, 0});  // two levels up
  EXPECT_NEAR(ray(), 19.5f, 1e-4f);
  mid->transform()->SetLocalScale({2, 1, 1});  // the box doubles in width and in its offset: x = 50
  EXPECT_NEAR(ray(), 49.0f, 1e-4f);

  box->transform()->SetParent(other->transform(), false);  // local x 30 under other at 0
  EXPECT_NEAR(ray(), 29.5f, 1e-4f);
  other->transform()->SetPosition({-20, 0, 0});
  EXPECT_NEAR(ray(), 9.5f, 1e-4f);
  root->transform()->SetPosition({50, 0, 0});  // its old parents no longer move it
  EXPECT_NEAR(ray(), 9.5f, 1e-4f);

  // Off and on again: still followed, and a move while off is seen once it is back.
  box->SetEnabled(false);
  EXPECT_FALSE(Raycast({0, 0}, {1, 0}, 100, 1 << 3));
  other->transform()->SetPosition({-30, 0, 0});  // the box around the ray's origin
  box->SetEnabled(true);
  EXPECT_EQ(Raycast({0, 0}, {1, 0}, 100, 1 << 3).collider, box);
  other->transform()->SetPosition({-25, 0, 0});
  EXPECT_NEAR(ray(), 4.5f, 1e-4f);
}

TEST_F(PhysicsTest, ShapesFollowScaleRotationAndMirroring) {
  auto* box = Box("box", {0, 0}, {1, 1});
  box->SetOffset({1, 0});
  box->transform()->SetLocalScale({2, 3, 1});
  eng::Bounds b = box->bounds();
  EXPECT_NEAR(b.min().x, 1.0f, 1e-5f);
  EXPECT_NEAR(b.max().x, 3.0f, 1e-5f);
  EXPECT_NEAR(b.extents.y, 1.5f, 1e-5f);
  EXPECT_NEAR(Raycast({10, 0}, {-1, 0}).distance, 7.0f, 1e-4f);

  // Turned half way about the vertical axis (how enemies face left), the offset mirrors.
  box->transform()->SetLocalScale({1, 1, 1});
  box->transform()->SetEulerAngles({0, 180, 0});
  b = box->bounds();
  EXPECT_NEAR(b.center.x, -1.0f, 1e-5f);
  EXPECT_NEAR(Raycast({-10, 0}, {1, 0}).distance, 8.5f, 1e-4f);

  // A quarter turn about z: a 2 x 1 box becomes 1 x 2.
  auto* bar = Box("bar", {0, 10}, {2, 1});
  bar->transform()->SetEulerAngles({0, 0, 90});
  EXPECT_NEAR(bar->bounds().extents.y, 1.0f, 1e-5f);
  EXPECT_NEAR(Raycast({0, 20}, {0, -1}).distance, 9.0f, 1e-4f);
  auto* ball = eng::GameObject::Create("ball")->AddComponent<eng::CircleCollider2D>();
  ball->transform()->SetPosition({0, -10, 0});
  ball->transform()->SetLocalScale({1, 3, 1});  // radius 0.5 scaled by the larger axis
  EXPECT_NEAR(ball->bounds().extents.x, 1.5f, 1e-5f);
  EXPECT_NEAR(Raycast({5, -10}, {-1, 0}).distance, 3.5f, 1e-4f);
}

TEST_F(PhysicsTest, OverlapsFindTouchingCollidersOnMaskedLayersOnly) {
  auto* touching = Box("touching", {1.5f, 0}, {1, 1}, 8);  // left face at x = 1, the circle's edge
  Box("near miss", {-1.52f, 0}, {1, 1}, 8);                // 0.02 beyond the circle
  Box("other layer", {0, 1.2f}, {1, 1}, 3);                // overlaps, wrong layer
  auto* coin = eng::GameObject::Create("coin");
  coin->SetLayer(8);
  coin->transform()->SetPosition({0, -1.4f, 0});
  auto* coinCircle = coin->AddComponent<eng::CircleCollider2D>();
  coinCircle->SetIsTrigger(true);

  const auto found = eng::Physics2D::OverlapCircleAll({0, 0}, 1.0f, 1 << 8);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0], touching);  // creation order
  EXPECT_EQ(found[1], coinCircle);
  EXPECT_EQ(eng::Physics2D::OverlapCircle({0, 0}, 1.0f, 1 << 8), touching);

  // A circle cast of zero length is the same overlap test.
  const auto cast = eng::Physics2D::CircleCastAll({0, 0}, 1.0f, {1, 0}, 0.0f, 1 << 8);
  ASSERT_EQ(cast.size(), 2u);
  EXPECT_EQ(cast[0].collider, touching);
  EXPECT_EQ(cast[0].distance, 0.0f);

  // A swept circle stops where it first touches, to within Box2D's tolerance.
  const eng::RaycastHit2D swept = eng::Physics2D::CircleCast({0, 5}, 0.5f, {1, -1}, 10.0f, 1 << 8);
  ASSERT_FALSE(swept);  // nothing along that path
  const eng::RaycastHit2D down = eng::Physics2D::CircleCast({1.5f, 5}, 0.5f, {0, -1}, 10.0f, 1 << 8);
  ASSERT_EQ(down.collider, touching);
  EXPECT_NEAR(down.distance, 4.0f, 0.011f);
  EXPECT_NEAR(down.normal.y, 1.0f, 1e-3f);

  const auto boxHits = eng::Physics2D::OverlapBoxAll({0, 1}, {0.5f, 0.5f}, 0.0f, 1 << 3);
  ASSERT_EQ(boxHits.size(), 1u);
  EXPECT_EQ(boxHits[0]->gameObject()->name, "other layer");
}

TEST_F(PhysicsTest, DisabledCollidersAndBodiesOutOfTheSimulationAreNotFound) {
  auto* wall = Box("wall", {2, 0}, {1, 1});
  auto* crate = Body("crate", {4, 0}, {1, 1}, eng::RigidbodyType2D::Dynamic);
  crate->SetGravityScale(0);
  EXPECT_EQ(Raycast({0, 0}, {1, 0}).collider, wall);
  wall->SetEnabled(false);
  EXPECT_EQ(Raycast({0, 0}, {1, 0}).transform, crate->transform());
  crate->SetSimulated(false);
  EXPECT_FALSE(Raycast({0, 0}, {1, 0}));
  crate->SetSimulated(true);
  wall->gameObject()->SetActive(false);
  wall->SetEnabled(true);
  EXPECT_EQ(Raycast({0, 0}, {1, 0}).rigidbody, crate);
  wall->gameObject()->SetActive(true);
  EXPECT_EQ(Raycast({0, 0}, {1, 0}).collider, wall);
}

}  // namespace
}  // namespace Testing
