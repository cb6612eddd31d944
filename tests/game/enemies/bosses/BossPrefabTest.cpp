// The boss prefabs load with their animators and muzzles; a boss placed without its arena reports
// the missing field and nothing else.
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/res/ObjectPool.h"
#include "engine/ui/Text.h"
#include "game/enemies/bosses/BossBullet.h"
#include "game/enemies/bosses/BossEvilBat.h"
#include "game/enemies/bosses/BossScorpion.h"
#include "game/enemies/bosses/BossZone.h"
#include "game/ui/hud/BossHealthBar.h"
#include "tests/game/world/LevelTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

// Places boss prefabs through the level fixture and runs frames so that their own start-up and
// animator code does the work. One test leaves the arena unset and collects error lines through a
// log sink. The other wires a scorpion by hand, hits it once and lets its animator fire, then
// tells the shots apart by their height.
class BossPrefabTest : public LevelTest {};

TEST_F(BossPrefabTest, BossPrefabsLoadWiredToTheirPartsAndReportTheMissingArena) {
  std::vector<std::string> errors;
  eng::Debug::SetSink([&errors](eng::LogLevel level, std::string_view line) {
    if (level == eng::LogLevel::Error) errors.emplace_back(line);
  });
  EXPECT_NE(Place("BossZone", {0, 0, 0})->GetComponent<BossZone>(), nullptr);
  EXPECT_NE(Place("BossBullet", {0, 0, 0})->GetComponent<BossBullet>(), nullptr);
  auto* bat = Place("BossEvilBat", {0, 4, 0})->GetComponent<BossEvilBat>();
  auto* scorpion = Place("BossScorpion", {5, 0, 0})->GetComponent<BossScorpion>();
  Frames(2);
  // The sink writes into a local vector, so it is removed before the first ASSERT that could
  // return early and leave it pointing at a dead object.
  eng::Debug::SetSink(nullptr);
  ASSERT_NE(bat, nullptr);
  ASSERT_NE(scorpion, nullptr);
  EXPECT_TRUE(bat->shootDir && bat->animator);
  EXPECT_TRUE(scorpion->shootDir && scorpion->shootDirTail && scorpion->animator && scorpion->model);
  // Below -0.99 the forward vector lies within about 8 degrees of straight left.
  EXPECT_LT(scorpion->shootDir->transform()->forward().x, -0.99f);  // the claws face left at first
  // One line from the bat and one from the scorpion, even after two frames; the ASSERT also guards
  // the indexing that follows.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("'bossZone'"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("'bossZone'"), std::string::npos) << errors[1];
}

TEST_F(BossPrefabTest, AfterAHitTheScorpionsAnimatorFiresAClawAndATailShotThroughItsHooks) {
  Solid("floor", {0, -0.5f}, {40, 1});
  eng::GameObject* body = PlayerBody({0, 0, 0});
  BossScorpion* scorpion = nullptr;
  eng::GameObject* ball = nullptr;
  {
    eng::AwakeBatch batch;
    auto* zone = Place("BossZone", {0, 2, 0})->GetComponent<BossZone>();
    // With the player at 0 and the scorpion near 4, the point at 6 is the one on its side, so it
    // still has the player on its left when it fires.
    for (float x : {-6.0f, 6.0f}) {
      auto* point = eng::GameObject::Create("Flee");
      point->transform()->SetPosition({x, 0, 0});
      zone->randomPoint.emplace_back(point);
    }
    // The template for the shots stays inactive and 20 units down, so its height can match neither
    // muzzle.
    ball = Place("BossBullet", {0, -20, 0});
    ball->SetActive(false);
    auto* barObject = eng::GameObject::Create("Bar");
    auto* bar = barObject->AddComponent<BossHealthBar>();
    bar->textHealth = eng::Ref<eng::Text>(barObject->AddComponent<eng::Text>());
    scorpion = Place("BossScorpion", {4, 0, 0})->GetComponent<BossScorpion>();
    scorpion->bossZone = eng::Ref<BossZone>(zone);
    scorpion->bossFireBall = eng::Ref<eng::GameObject>(ball);
    scorpion->bossHealthBar = eng::Ref<BossHealthBar>(bar);
    scorpion->player = eng::Ref<eng::GameObject>(body);
  }
  Frames(3);
  ASSERT_TRUE(scorpion->IsWired());
  // Heights are taken before the hit; the run and the turn change x and facing, but the muzzles
  // keep their y.
  const float clawY = scorpion->shootDir->transform()->position().y;
  const float tailY = scorpion->shootDirTail->transform()->position().y;
  scorpion->DeadByBullet();
  ASSERT_EQ(scorpion->Health(), 4);
  EXPECT_EQ(eng::ObjectPool::Current().ActiveCount(ball), 0);
  Seconds(3.0);  // the run, the turn, the attacks and the clips' shots
  EXPECT_GE(scorpion->Attacks(), 1);
  // The attack trigger plays the claw attack, then the tail attack: one ball from each muzzle.
  int claws = 0, tails = 0;
  for (auto* b : eng::FindObjectsOfType<BossBullet>()) {
    const float y = b->transform()->position().y;
    // Each comparison adds 1 when the ball is within 0.001 of that muzzle's height, which relies
    // on the balls flying level.
    claws += std::fabs(y - clawY) < 1e-3f;
    tails += std::fabs(y - tailY) < 1e-3f;
    EXPECT_LT(b->Velocity().x, 0.0f);  // towards the player on the left
  }
  EXPECT_EQ(claws, 1);
  EXPECT_EQ(tails, 1);
}

}  // namespace
}  // namespace Testing
