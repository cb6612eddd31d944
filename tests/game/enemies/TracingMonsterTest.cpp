// The tracer: still while the player is outside its circle, homing in at its speed inside, idle
// again once the player has left; a stomp knocks it out.
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/enemies/TracingMonster.h"
#include "tests/game/world/LevelTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

class TracingMonsterTest : public LevelTest {
 protected:
  TracingMonster* Tracer(eng::Vec3 at) { return Place("TracingMonster", at)->GetComponent<TracingMonster>(); }
};

TEST_F(TracingMonsterTest, StaysPutWhileThePlayerIsOutsideItsRangeAndChasesInside) {
  TracingMonster* tracer = Tracer({0, 3, 0});
  ASSERT_NEAR(tracer->detectionCircle->radius(), 6.0f, 1e-6f);
  eng::GameObject* player = PlayerBody({8, 0, 0});  // about 8.5 units away
  Seconds(1.0);
  EXPECT_EQ(tracer->CurrentState(), TracingMonster::State::Idle);
  EXPECT_EQ(tracer->transform()->position(), eng::Vec3(0, 3, 0));
  player->transform()->SetPosition({4, 3, 0});
  Seconds(1.0);
  EXPECT_EQ(tracer->CurrentState(), TracingMonster::State::Chasing);
  EXPECT_EQ(tracer->Target(), player);
  const float x = tracer->transform()->position().x;
  EXPECT_GT(x, 1.0f);  // 1.5 units/s
  EXPECT_LT(x, 1.6f);
  EXPECT_NEAR(tracer->transform()->position().y, 3.0f, 1e-3f);
  // Never past the target: it ends on it.
  Seconds(3.0);
  EXPECT_NEAR(tracer->transform()->position().x, 4.0f, 1e-3f);
  // The player leaves the circle: the tracer stops where it is.
  player->transform()->SetPosition({30, 3, 0});
  Seconds(0.2);
  EXPECT_EQ(tracer->CurrentState(), TracingMonster::State::Idle);
  const eng::Vec3 stop = tracer->transform()->position();
  Seconds(1.0);
  EXPECT_EQ(tracer->transform()->position(), stop);
}

TEST_F(TracingMonsterTest, AStompKnocksItOutOnce) {
  TracingMonster* tracer = Tracer({0, 3, 0});
  tracer->DeadByJumpOn(nullptr);
  tracer->DeadByJumpOn(nullptr);
  EXPECT_EQ(kills.size(), 1u);
  EXPECT_EQ(tracer->transform()->localScale().y, -1.0f);
}

}  // namespace
}  // namespace Testing
