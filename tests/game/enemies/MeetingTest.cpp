// Enemies meeting on the ground: walkers, snails and tortoises turn back at each other when their wall
// probe looks for enemies, pass through each other when it does not, and never push or stand on one
// another.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/Layers.h"
#include "game/enemies/AGroundMonster.h"
#include "tests/game/world/LevelTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

class MeetingTest : public LevelTest {
 protected:
  AGroundMonster* Enemy(const std::string& kind, eng::Vec3 feet) {
    return Place(kind, feet)->GetComponent<AGroundMonster>();
  }
};

struct Pair {
  const char* left;
  const char* right;
};
const Pair kPairs[] = {{"Walker", "Walker"},   {"Walker", "Snail"},      {"Tortoise", "Snail"},
                       {"Tortoise", "Walker"}, {"Tortoise", "Tortoise"}, {"Snail", "Snail"}};

TEST_F(MeetingTest, WithTheEnemiesInTheWallMaskTwoEnemiesTurnBackAtEachOtherWithoutPushingOrStacking) {
  // The one whose probe finds the other first turns; when both move in the same step, both do. One
  // that was not turned then follows at a walk and never closes the gap (the same speed, or slower).
  for (const Pair& pair : kPairs) {
    SCOPED_TRACE(std::string(pair.left) + " meets " + pair.right);
    eng::GameObject* floor = Solid("floor", {0, -0.5f}, {40, 1});
    AGroundMonster* a = Enemy(pair.left, {-2, 0, 0});
    AGroundMonster* b = Enemy(pair.right, {2, 0, 0});
    a->wallLayer = b->wallLayer = Layers::kGroundMask | Layers::kEnemyMask;
    Frames(1);
    a->Flip();  // both start leftwards: send the left one right, towards the other
    ASSERT_EQ(a->MoveDirection().x, 1.0f);
    ASSERT_EQ(b->MoveDirection().x, -1.0f);
    float closest = 10.0f, highest = 0.0f;
    auto watch = [&] {
      const float gap = b->BoxCollider()->bounds().min().x - a->BoxCollider()->bounds().max().x;
      closest = std::min(closest, gap);
      highest = std::max({highest, std::abs(a->transform()->position().y), std::abs(b->transform()->position().y)});
      return gap;
    };
    bool turned = false;
    for (int frame = 0; frame < 60 * 12 && !turned; ++frame) {
      Frames(1);
      watch();
      turned = a->MoveDirection().x < 0.0f || b->MoveDirection().x > 0.0f;
    }
    ASSERT_TRUE(turned) << "neither turned at the other";
    const float gapAtTurn = watch();
    for (int frame = 0; frame < 60 * 3; ++frame) {
      Frames(1);
      watch();
    }
    EXPECT_GT(closest, 0.0f);               // the bodies never overlapped
    EXPECT_LT(highest, 0.05f);              // neither was lifted onto the other nor knocked off the floor
    EXPECT_GE(watch(), gapAtTurn - 1e-3f);  // after the turn nobody closes in or pushes
    eng::Destroy(a->gameObject());
    eng::Destroy(b->gameObject());
    eng::Destroy(floor);
    Frames(1);
  }
}

TEST_F(MeetingTest, WithTheDefaultWallMaskTwoEnemiesPassThroughEachOtherWithoutPushingOrStacking) {
  for (const Pair& pair : kPairs) {
    SCOPED_TRACE(std::string(pair.left) + " meets " + pair.right);
    eng::GameObject* floor = Solid("floor", {0, -0.5f}, {40, 1});
    AGroundMonster* a = Enemy(pair.left, {-2, 0, 0});
    AGroundMonster* b = Enemy(pair.right, {2, 0, 0});
    Frames(1);
    a->Flip();
    float ax = a->transform()->position().x, bx = b->transform()->position().x, highest = 0.0f;
    bool pushed = false;
    for (int frame = 0; frame < 60 * 10; ++frame) {
      Frames(1);
      const float nax = a->transform()->position().x, nbx = b->transform()->position().x;
      pushed = pushed || nax < ax - 1e-4f || nbx > bx + 1e-4f;  // moved against its own walk
      ax = nax;
      bx = nbx;
      highest = std::max({highest, std::abs(a->transform()->position().y), std::abs(b->transform()->position().y)});
    }
    EXPECT_FALSE(pushed);
    EXPECT_LT(highest, 0.05f);
    EXPECT_GT(ax, bx);  // they passed each other
    eng::Destroy(a->gameObject());
    eng::Destroy(b->gameObject());
    eng::Destroy(floor);
    Frames(1);
  }
}

}  // namespace
}  // namespace Testing
