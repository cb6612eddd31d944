// The bat boss in a small arena: chasing at chest height, one volley a second while hovering with
// its three angles, fleeing after each hit with further hits ignored, waiting while the player is
// out of the arena, the boss score paid once, authored health 1, and a bat missing its wiring.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/res/ObjectPool.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/controller/PlayerController.h"
#include "game/enemies/bosses/BossBullet.h"
#include "game/enemies/bosses/BossEvilBat.h"
#include "game/enemies/bosses/BossZone.h"
#include "game/ui/hud/BossHealthBar.h"
#include "tests/game/world/LevelTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

class BossEvilBatTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    PlayerController::OnKillBoss.Add([this](eng::Vec3, int points) { bossPoints.push_back(points); });
  }
  void TearDown() override {
    PlayerController::OnKillBoss.Clear();
    LevelTest::TearDown();
  }

  // An arena of radius 8 about (0, 3) with flee points at x = -6 and 6, a fireball template, a health
  // bar and the bat at (5, 4) with its muzzle pointing left. `wire` false leaves the bat's arena unset.
  BossEvilBat* Arena(int health = 10, bool wire = true) {
    eng::AwakeBatch batch;
    auto* zoneObject = eng::GameObject::Create("Arena");
    zoneObject->transform()->SetPosition({0, 3, 0});
    auto* circle = zoneObject->AddComponent<eng::CircleCollider2D>();
    circle->SetRadius(8);
    circle->SetIsTrigger(true);
    zone = zoneObject->AddComponent<BossZone>();
    for (float x : {-6.0f, 6.0f}) {
      auto* point = eng::GameObject::Create("Flee");
      point->transform()->SetPosition({x, 4, 0});
      zone->randomPoint.emplace_back(point);
    }
    fireball = eng::GameObject::Create("Fireball");
    fireball->AddComponent<BossBullet>();
    fireball->SetActive(false);
    auto* barObject = eng::GameObject::Create("BossHealthBar");
    bar = barObject->AddComponent<BossHealthBar>();
    bar->filter = eng::Ref<eng::Image>(barObject->AddComponent<eng::Image>());
    bar->textHealth =
        eng::Ref<eng::Text>(eng::GameObject::Create("Label", barObject->transform())->AddComponent<eng::Text>());

    auto* batObject = eng::GameObject::Create("EvilBat");
    batObject->SetLayer(6);
    batObject->transform()->SetPosition({5, 4, 0});
    batObject->AddComponent<eng::Rigidbody2D>()->SetBodyType(eng::RigidbodyType2D::Kinematic);
    batObject->AddComponent<eng::BoxCollider2D>()->SetSize({1, 1});
    auto* muzzle = eng::GameObject::Create("Muzzle", batObject->transform());
    muzzle->transform()->SetRotation(eng::Quat::Euler(0, -90, 0));
    BossEvilBat* bat = batObject->AddComponent<BossEvilBat>();
    bat->health = health;
    if (wire) bat->bossZone = eng::Ref<BossZone>(zone);
    bat->bossHealthBar = eng::Ref<BossHealthBar>(bar);
    bat->bossFireBall = eng::Ref<eng::GameObject>(fireball);
    bat->shootDir = eng::Ref<eng::GameObject>(muzzle);
    bat->OnBossDead.Add([this] { ++bossDeaths; });
    return bat;
  }
  int Flying() const { return eng::ObjectPool::Current().ActiveCount(fireball); }
  // Lands a hit and lets the three-second flee and most of the recovery pass.
  void HitAndWait(BossEvilBat* bat) {
    bat->DeadByBullet();
    Seconds(4.0);
  }

  BossZone* zone = nullptr;
  BossHealthBar* bar = nullptr;
  eng::GameObject* fireball = nullptr;
  std::vector<int> bossPoints;
  int bossDeaths = 0;
};

TEST_F(BossEvilBatTest, ChasesAtChestHeightThenHoversFiringOneVolleyASecond) {
  BossEvilBat* bat = Arena();
  eng::GameObject* player = PlayerBody({0, 0, 0});
  Frames(3);
  ASSERT_TRUE(bat->IsWired());
  EXPECT_EQ(bat->State(), BatState::Chasing);
  Seconds(4.5);  // 3 units/s for 4.5 s reaches the player's chest at (0, 1) from (5, 4)
  EXPECT_NEAR(bat->transform()->position().x, 0.0f, 0.05f);
  EXPECT_NEAR(bat->transform()->position().y, 1.0f, 0.05f);
  EXPECT_EQ(Flying(), 0);  // no volley while chasing
  player->transform()->SetPosition({-3, 0, 0});
  Seconds(1.0);  // 5.5 s into the cycle: hovering
  EXPECT_EQ(bat->State(), BatState::Hovering);
  const eng::Vec3 hover = bat->transform()->position();
  Seconds(1.0);
  EXPECT_EQ(bat->transform()->position().x, hover.x);  // hovering stands still
  EXPECT_EQ(Flying(), 3);                              // the volley at 6 s
  Seconds(0.8);
  EXPECT_EQ(bat->State(), BatState::Chasing);  // the next cycle began at 7 s
  EXPECT_EQ(Flying(), 6);                      // after the volley at 7 s
  EXPECT_LT(bat->transform()->position().x, hover.x);
}

TEST_F(BossEvilBatTest, AVolleyFlies30DegreesEitherSideOfTheMuzzleAtFiveUnitsASecond) {
  BossEvilBat* bat = Arena();
  Frames(1);
  bat->Shoot();
  std::vector<float> angles;
  for (auto* ball : eng::FindObjectsOfType<BossBullet>()) {
    if (!ball->gameObject()->activeInHierarchy()) continue;
    EXPECT_NEAR(ball->transform()->position().x, 5.0f, 1e-4f);  // from the muzzle
    const eng::Vec3 v = ball->Velocity();
    EXPECT_NEAR(std::hypot(v.x, v.y), 5.0f, 1e-4f);
    EXPECT_EQ(v.z, 0.0f);
    angles.push_back(std::atan2(v.y, v.x) * 180.0f / 3.14159265f);
  }
  ASSERT_EQ(angles.size(), 3u);
  std::sort(angles.begin(), angles.end());
  // The muzzle points left (180°): the volley is 150°, 180° and 210° (-150°).
  EXPECT_NEAR(angles[0], -150.0f, 0.01f);
  EXPECT_NEAR(angles[1], 150.0f, 0.01f);
  EXPECT_NEAR(std::fabs(angles[2]), 180.0f, 0.01f);
  const float x0 = eng::FindObjectsOfType<BossBullet>().front()->transform()->position().x;
  Seconds(1.0);
  EXPECT_LT(eng::FindObjectsOfType<BossBullet>().front()->transform()->position().x, x0 - 4.0f);
  Seconds(4.1);
  EXPECT_EQ(Flying(), 0);  // back in the pool after 5 s
}

TEST_F(BossEvilBatTest, AHitStartsAFleeThatIgnoresFurtherHitsAndFiresOnceASecond) {
  BossEvilBat* bat = Arena();
  PlayerBody({0, 0, 0});
  Frames(2);
  bat->DeadByJumpOn(nullptr);
  bat->DeadByBullet();  // the same step: counted once
  EXPECT_EQ(bat->Health(), 9);
  EXPECT_EQ(bar->textHealth->text, "900/1000");
  EXPECT_NEAR(bar->filter->fillAmount, 0.9f, 1e-6f);
  ASSERT_EQ(kills.size(), 1u);
  EXPECT_EQ(bat->State(), BatState::Fleeing);
  EXPECT_TRUE(std::fabs(bat->RunPoint().x) == 6.0f);
  Seconds(1.5);
  bat->DeadByBullet();  // still fleeing: ignored
  EXPECT_EQ(bat->Health(), 9);
  Seconds(1.4);
  EXPECT_NEAR(bat->transform()->position().x, bat->RunPoint().x, 1e-3f);  // 6 units/s gets there
  EXPECT_EQ(Flying(), 6);                                                 // volleys at 1 and 2 s
  Seconds(0.15);
  EXPECT_EQ(Flying(), 9);  // and the third as the flee ends
  EXPECT_NE(bat->State(), BatState::Fleeing);
  bat->DeadByBullet();
  bat->DeadByBullet();
  bat->DeadByBullet();
  EXPECT_EQ(bat->Health(), 8);
  EXPECT_EQ(bar->textHealth->text, "800/1000");
  Seconds(3.1);
  bat->DeadByBullet();
  EXPECT_EQ(bar->textHealth->text, "700/1000");
  EXPECT_NEAR(bar->filter->fillAmount, 0.7f, 1e-6f);
  EXPECT_EQ(kills.size(), 3u);
}

TEST_F(BossEvilBatTest, AFleeFinishesWithThePlayerGoneAndThenTheBatWaitsForItsReturn) {
  BossEvilBat* bat = Arena();
  eng::GameObject* player = PlayerBody({0, 0, 0});
  Frames(2);
  bat->DeadByBullet();
  player->transform()->SetPosition({40, 0, 0});  // a death: the revived player is far from the arena
  Frames(3);
  eng::GameObject* seen = nullptr;
  EXPECT_FALSE(zone->TryGetPlayer(seen));
  Seconds(3.05);
  const eng::Vec3 fled = bat->transform()->position();
  EXPECT_NEAR(fled.x, bat->RunPoint().x, 1e-3f);  // the flee was finished
  const int fired = Flying();
  Seconds(3.0);
  EXPECT_EQ(bat->State(), BatState::Waiting);
  EXPECT_EQ(bat->transform()->position().x, fled.x);  // neither chases
  EXPECT_EQ(Flying(), fired > 3 ? fired - 3 : 0);     // nor shoots: the flee's balls only go back
  EXPECT_EQ(bat->Health(), 9);                        // the fight kept its state
  player->transform()->SetPosition({0, 0, 0});
  Frames(3);
  EXPECT_TRUE(zone->TryGetPlayer(seen));
  EXPECT_EQ(seen, player);
  EXPECT_EQ(bat->State(), BatState::Chasing);
}

TEST_F(BossEvilBatTest, TenHitsPayNineKillsAndTheBossScoreOnceAndTheDeadBatNeitherShootsNorFlies) {
  BossEvilBat* bat = Arena();
  PlayerBody({0, 0, 0});
  Frames(2);
  for (int i = 0; i < 9; ++i) HitAndWait(bat);
  EXPECT_EQ(bat->Health(), 1);
  EXPECT_EQ(bar->textHealth->text, "100/1000");
  bat->DeadByJumpOn(nullptr);
  bat->DeadByBullet();
  EXPECT_EQ(bat->State(), BatState::Dead);
  EXPECT_EQ(kills.size(), 9u);
  EXPECT_EQ(bossPoints, std::vector<int>{1000});
  EXPECT_EQ(bossDeaths, 1);
  EXPECT_FALSE(bar->gameObject()->activeSelf());
  EXPECT_FALSE(bat->BoxCollider()->enabled());
  const int flying = Flying();
  bat->Shoot();
  EXPECT_EQ(Flying(), flying);
  Seconds(0.5);
  EXPECT_LT(bat->transform()->position().y, 4.5f + 10.0f);  // falls under gravity, upside down
  EXPECT_LT(bat->transform()->localScale().y, 0.0f);
  HitAndWait(bat);
  EXPECT_EQ(bossPoints.size(), 1u);
  EXPECT_EQ(bossDeaths, 1);
}

TEST_F(BossEvilBatTest, AuthoredHealthOneDiesAtTheFirstHit) {
  BossEvilBat* bat = Arena(1);
  Frames(2);
  EXPECT_EQ(bar->textHealth->text, "100/100");
  bat->DeadByBullet();
  EXPECT_EQ(bat->State(), BatState::Dead);
  EXPECT_EQ(bar->textHealth->text, "0/100");
  EXPECT_EQ(bossPoints, std::vector<int>{1000});
  EXPECT_TRUE(kills.empty());
}

TEST_F(BossEvilBatTest, ABatWithoutItsArenaLogsOneLineNamingItAndTheFieldAndStaysStill) {
  std::vector<std::string> errors;
  eng::Debug::SetSink([&errors](eng::LogLevel level, std::string_view line) {
    if (level == eng::LogLevel::Error) errors.emplace_back(line);
  });
  BossEvilBat* bat = Arena(10, false);
  PlayerBody({0, 0, 0});
  Frames(30);
  eng::Debug::SetSink(nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("'EvilBat'"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("'bossZone'"), std::string::npos) << errors[0];
  EXPECT_FALSE(bat->IsWired());
  EXPECT_EQ(bat->transform()->position().x, 5.0f);
  bat->DeadByBullet();
  EXPECT_TRUE(bossPoints.empty());
  EXPECT_EQ(Flying(), 0);
}

}  // namespace
}  // namespace Testing
