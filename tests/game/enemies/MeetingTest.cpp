// Enemies meeting on the ground: walkers, snails and tortoises turn back at each other (their wall
// probe looks for enemies too), never push, overlap or stand on one another.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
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

TEST_F(MeetingTest, TwoEnemiesWalkingIntoEachOtherTurnBackWithoutPushingOverlappingOrStacking) {
  // The one whose probe finds the other first turns; when both move in the same step, both do. One
  // that was not turned then follows at a walk and never closes the gap (the same speed, or slower).
  struct Pair {
    const char* left;
    const char* right;
  };
  for (const Pair& pair : {Pair{"Walker", "Walker"}, Pair{"Walker", "Snail"}, Pair{"Tortoise", "Snail"},
                           Pair{"Tortoise", "Walker"}, Pair{"Tortoise", "Tortoise"}, Pair{"Snail", "Snail"}}) {
    SCOPED_TRACE(std::string(pair.left) + " meets " + pair.right);
    eng::GameObject* floor = Solid("floor", {0, -0.5f}, {40, 1});
    AGroundMonster* a = Enemy(pair.left, {-2, 0, 0});
    AGroundMonster* b = Enemy(pair.right, {2, 0, 0});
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

}  // namespace
}  // namespace Testing
