/*
 * Checks engine maths against results worked out by hand: parented transforms, Euler angles and
 * quaternions, scalar helpers, colour parsing and seeded random numbers. The transform tests
 * create a World before their objects, while the others call the maths directly. Vectors are
 * compared per component within a tolerance, since rotations leave rounding errors.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"

namespace {

void ExpectNear(eng::Vec3 a, eng::Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Transform, WorldValuesComposeThroughParents) {
  eng::World world;
  auto* parent = eng::GameObject::Create("p");
  parent->transform()->SetPosition({10, 0, 0});
  parent->transform()->SetLocalScale({2, 2, 1});
  parent->transform()->SetLocalEulerAngles({0, 0, 90});
  auto* child = eng::GameObject::Create("c", parent->transform());
  child->transform()->SetLocalPosition({1, 0, 0});
  // Scale, then rotation, then translation: (1,0) doubles to (2,0), turns by 90 to (0,2) and moves
  // by 10 to (10,2).
  ExpectNear(child->transform()->position(), {10, 2, 0});
  child->transform()->SetPosition({0, 0, 0});
  // The inverse path: (0,0) less the parent's (10,0) is (-10,0), turned back by 90 is (0,10),
  // halved is (0,5).
  ExpectNear(child->transform()->localPosition(), {0, 5, 0});
  ExpectNear(child->transform()->position(), {0, 0, 0});
}

TEST(Transform, ReparentingKeepsTheWorldPosition) {
  eng::World world;
  auto* a = eng::GameObject::Create("a");
  a->transform()->SetPosition({3, 4, 0});
  auto* b = eng::GameObject::Create("b");
  b->transform()->SetPosition({1, 1, 0});
  b->transform()->SetParent(a->transform());
  ExpectNear(b->transform()->position(), {1, 1, 0});
  ExpectNear(b->transform()->localPosition(), {-2, -3, 0});
  // With false the local values stay and the world position changes instead, so (-2,-3) now counts
  // from the origin.
  b->transform()->SetParent(nullptr, false);
  ExpectNear(b->transform()->position(), {-2, -3, 0});
}

TEST(Transform, EulerAnglesReadBackInZeroTo360) {
  struct Case {
    eng::Vec3 in, out;
  };
  const Case cases[] = {{{0, 0, 90}, {0, 0, 90}},
                        {{0, 0, -90}, {0, 0, 270}},
                        {{0, 180, 0}, {0, 180, 0}},
                        {{30, 40, 50}, {30, 40, 50}},
                        {{0, 0, 360}, {0, 0, 0}}};
  for (const auto& c : cases) ExpectNear(eng::Quat::Euler(c.in).EulerAngles(), c.out, 1e-2f);
}

TEST(Transform, EulerAppliesZThenXThenY) {
  // z 90 turns right into up; then y 90 turns... up stays up.
  eng::Quat q = eng::Quat::Euler(0, 90, 90);
  // Turning about y first would send right onto the z axis, where the z turn would leave it.
  ExpectNear(q * eng::Vec3::Right(), {0, 1, 0});
  // x 90 then: right stays right under z=0.
  eng::Quat q2 = eng::Quat::Euler(90, 0, 0);
  ExpectNear(q2 * eng::Vec3::Up(), {0, 0, 1});
}

TEST(Transform, QuaternionLerpTakesTheShortWayAndClamps) {
  eng::Quat a = eng::Quat::Euler(0, 0, 10);
  eng::Quat b = eng::Quat::Euler(0, 0, 350);
  eng::Quat mid = eng::Quat::Lerp(a, b, 0.5f);
  // The short way from 10 to 350 passes through 0; the long way would give 180.
  EXPECT_NEAR(mid.EulerAngles().z, 0.0f, 1e-2f);
  EXPECT_EQ(eng::Quat::Lerp(a, b, 2.0f).EulerAngles().z, eng::Quat::Lerp(a, b, 1.0f).EulerAngles().z);
}

TEST(Mathf, ScalarHelpers) {
  EXPECT_FLOAT_EQ(eng::Mathf::MoveTowards(0, 1, 0.3f), 0.3f);
  // A full step would reach 1.2, so the result stops at the target.
  EXPECT_FLOAT_EQ(eng::Mathf::MoveTowards(0.9f, 1, 0.3f), 1.0f);
  // The value runs up to 1 and back with period 2: 1.5 gives 2 - 1.5 = 0.5, and 2.25 wraps to
  // 0.25.
  EXPECT_FLOAT_EQ(eng::Mathf::PingPong(1.5f, 1), 0.5f);
  EXPECT_FLOAT_EQ(eng::Mathf::PingPong(2.25f, 1), 0.25f);
  EXPECT_FLOAT_EQ(std::fmod(-3.5f, 2.0f), -1.5f);  // float mod keeps the dividend's sign
  eng::Color c;
  ASSERT_TRUE(eng::Color::TryParseHtml("#ecbd77", c));
  EXPECT_NEAR(c.r, 0xec / 255.0f, 1e-6f);
  EXPECT_FALSE(eng::Color::TryParseHtml("ecbd77", c));
}

TEST(Random, SeededSourceRepeatsAndRespectsRanges) {
  eng::Random::InitState(42);
  std::vector<int> first;
  for (int i = 0; i < 100; ++i) first.push_back(eng::Random::Range(0, 3));
  eng::Random::InitState(42);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(eng::Random::Range(0, 3), first[static_cast<std::size_t>(i)]);
  bool sawTwo = false;
  for (int v : first) {
    EXPECT_GE(v, 0);
    // The int range excludes its upper bound, whereas the float range below may return it.
    EXPECT_LT(v, 3);
    sawTwo |= v == 2;
  }
  EXPECT_TRUE(sawTwo);
  for (int i = 0; i < 1000; ++i) {
    float f = eng::Random::Range(-1.0f, 1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
  }
}

}  // namespace
