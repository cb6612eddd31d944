// The cannon ball fired by the cannon: flight, its endings (wall, enemy, ten seconds, stomp, an
// invincible player) and that every ended ball goes back to the cannon's pool.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/res/Instantiate.h"
#include "engine/res/ObjectPool.h"
#include "engine/res/Prefab.h"
#include "game/controller/PlayerController.h"
#include "game/enemies/CanonBullet.h"
#include "game/enemies/MovingOnGroundMonster.h"
#include "game/world/Canon.h"
#include "tests/game/world/LevelTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

class CanonBulletTest : public LevelTest {
 protected:
  Canon* MakeCanon(eng::Vec3 at, float delay = 5.0f) {
    Canon* canon = Place("Canon", at)->GetComponent<Canon>();
    canon->startDelayTime = 0.0f;
    canon->delayShoot = delay;
    return canon;
  }
  // Every ball of a cannon's template that is alive, in flight or knocked out.
  std::vector<CanonBullet*> Balls() {
    std::vector<CanonBullet*> out;
    for (auto* ball : eng::FindObjectsOfType<CanonBullet>()) out.push_back(ball);
    return out;
  }
  static int Taken(Canon* canon) { return eng::ObjectPool::Current().ActiveCount(canon->bulletPrefab.get()); }
  static int Free(Canon* canon) { return eng::ObjectPool::Current().FreeCount(canon->bulletPrefab.get()); }
  // Runs until the cannon has fired once more (at most `limit` seconds).
  void UntilShot(Canon* canon, double limit = 6.0) {
    const int before = canon->ShotsFired();
    for (int i = 0; i < static_cast<int>(limit * 60) && canon->ShotsFired() == before; ++i) Frames(1);
    ASSERT_GT(canon->ShotsFired(), before);
  }
};

TEST_F(CanonBulletTest, FliesTowardsThePlayerAtTheCannonsSpeedAndVanishesAfterTenSeconds) {
  Canon* canon = MakeCanon({0, 0, 0});
  PlayerBody({-30, 0, 0});
  UntilShot(canon);
  ASSERT_EQ(Taken(canon), 1);
  CanonBullet* ball = Balls().at(0);
  EXPECT_EQ(ball->bulletSpeed, eng::Vec3(-2, 0, 0));
  const float x0 = ball->transform()->position().x;
  Seconds(1.0);
  EXPECT_NEAR(ball->transform()->position().x, x0 - 2.0f, 0.05f);
  EXPECT_EQ(ball->CurrentState(), CanonBullet::State::Flying);
  canon->SetEnabled(false);  // no further shots
  Seconds(8.8);
  EXPECT_EQ(Taken(canon), 1);
  Seconds(0.4);  // past ten seconds of flight
  EXPECT_EQ(Taken(canon), 0);
  EXPECT_EQ(Free(canon), 1);
  EXPECT_TRUE(kills.empty());
}

TEST_F(CanonBulletTest, EndsAtAWallOffScreenAndKillsAnEnemyItRunsInto) {
  Solid("floor", {0, -0.5f}, {60, 1});
  Canon* canon = MakeCanon({0, 0, 0});
  PlayerBody({-30, 0, 0});
  Solid("wall", {-6, 2}, {1, 4});
  UntilShot(canon);
  Seconds(3.0);  // 2 units/s: the wall's face at x = -5.5 is reached in under 2.5 s
  EXPECT_EQ(Taken(canon), 0);
  EXPECT_EQ(Free(canon), 1);
  EXPECT_TRUE(kills.empty());  // a wall is no kill

  // The same ball, taken again, into a walker standing in its way on the other side.
  eng::GameObject* walkerObject = Place("Walker", {4, 0, 0});
  auto* walker = walkerObject->GetComponent<MovingOnGroundMonster>();
  walker->SetEnabled(false);  // stands still
  eng::GameObject* player = eng::FindObjectOfType<PlayerController>()->gameObject();
  player->transform()->SetPosition({30, 0, 0});
  UntilShot(canon);
  EXPECT_EQ(Free(canon), 0);  // the pooled ball was reused
  Seconds(2.5);
  EXPECT_TRUE(walker->IsDead());
  ASSERT_EQ(kills.size(), 1u);
  EXPECT_EQ(Taken(canon), 0);
  EXPECT_EQ(Free(canon), 1);
}

TEST_F(CanonBulletTest, AStompedBallFallsAndReturnsToThePoolSoTakenPlusFreeIsEveryBallMade) {
  Canon* canon = MakeCanon({0, 0, 0}, 0.5f);
  PlayerBody({-40, 0, 0});
  UntilShot(canon);
  UntilShot(canon);
  canon->SetEnabled(false);  // two balls in all
  std::vector<CanonBullet*> balls = Balls();
  ASSERT_EQ(balls.size(), 2u);
  for (CanonBullet* ball : balls) {
    ball->DeadByJumpOn(nullptr);
    ball->DeadByJumpOn(nullptr);  // once only
    EXPECT_EQ(ball->CurrentState(), CanonBullet::State::Dead);
    EXPECT_FALSE(ball->col->enabled());
  }
  EXPECT_EQ(kills.size(), 2u);
  const float y = balls[0]->transform()->position().y;
  Seconds(0.5);
  EXPECT_NE(balls[0]->transform()->position().y, y);  // thrown and falling, no longer flying on
  EXPECT_EQ(Taken(canon), 2);
  Seconds(2.6);
  EXPECT_EQ(Taken(canon), 0);
  EXPECT_EQ(Free(canon), 2);
  // A ball taken again flies as new.
  canon->SetEnabled(true);
  UntilShot(canon);
  CanonBullet* again = nullptr;
  for (CanonBullet* ball : Balls())
    if (ball->gameObject()->activeInHierarchy()) again = ball;
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->CurrentState(), CanonBullet::State::Flying);
  EXPECT_FALSE(again->IsDead());
  EXPECT_TRUE(again->col->enabled());
  EXPECT_LT(again->LifeTime(), 0.1f);
  EXPECT_EQ(Taken(canon) + Free(canon), 2);
}

TEST_F(CanonBulletTest, AnInvinciblePlayerKnocksTheBallOutAndAShotDoesNothing) {
  Canon* canon = MakeCanon({0, 0, 0});
  eng::GameObject* player = PlayerBody({-3, 0, 0});
  UntilShot(canon);
  CanonBullet* ball = Balls().at(0);
  ball->DeadByBullet();
  EXPECT_EQ(ball->CurrentState(), CanonBullet::State::Flying);
  player->GetComponent<PlayerController>()->TransformGod(false);
  Seconds(1.5);
  EXPECT_EQ(ball->CurrentState(), CanonBullet::State::Dead);
  EXPECT_EQ(kills.size(), 1u);
}

TEST_F(CanonBulletTest, ACannonWithoutABallSaysSoOnceAndNeverFires) {
  std::vector<std::string> errors;
  eng::Debug::SetSink([&errors](eng::LogLevel level, std::string_view text) {
    if (level == eng::LogLevel::Error) errors.emplace_back(text);
  });
  auto prefab = eng::Prefab::FromJson(
      nlohmann::json::parse(
          R"({"name": "BareCanon", "components": [{"kind": "Canon", "fields": {"startDelayTime": 0}}]})"),
      "test");
  eng::GameObject* go = eng::Instantiate(*prefab, {0, 0, 0}, eng::Quat::Identity());
  PlayerBody({-3, 0, 0});
  Seconds(6.0);
  eng::Debug::SetSink(nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("BareCanon"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("bulletPrefab"), std::string::npos) << errors[0];
  EXPECT_EQ(go->GetComponent<Canon>()->ShotsFired(), 0);
}

}  // namespace
}  // namespace Testing
