// The scorpion boss in a small arena: stalking the player, the flee point on its side, the hit guard
// shortened by each attack, the claw and tail shots from the animation hooks (one per visit, none
// once dead), five hits paying the boss score once, and the sinking after the death hook.
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorStateInfo.h"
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
#include "game/enemies/bosses/BossScorpion.h"
#include "game/enemies/bosses/BossZone.h"
#include "game/enemies/bosses/ScorpionHooks.h"
#include "game/ui/hud/BossHealthBar.h"
#include "tests/game/world/LevelTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

class BossScorpionTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    PlayerController::OnKillBoss.Add([this](eng::Vec3, int points) { bossPoints.push_back(points); });
  }
  void TearDown() override {
    PlayerController::OnKillBoss.Clear();
    LevelTest::TearDown();
  }

  // An arena of radius 10 about (0, 2) with flee points at `fleeXs`, the player's body at x = 0 and
  // the scorpion at x = 4 with an animator child holding the claw muzzle (forward along the facing)
  // and the tail muzzle above it.
  BossScorpion* Arena(std::vector<float> fleeXs = {-6.0f, 6.0f}, bool wire = true) {
    player = PlayerBody({0, 0, 0});
    eng::AwakeBatch batch;
    auto* zoneObject = eng::GameObject::Create("Arena");
    zoneObject->transform()->SetPosition({0, 2, 0});
    auto* circle = zoneObject->AddComponent<eng::CircleCollider2D>();
    circle->SetRadius(10);
    circle->SetIsTrigger(true);
    zone = zoneObject->AddComponent<BossZone>();
    for (float x : fleeXs) {
      auto* point = eng::GameObject::Create("Flee");
      point->transform()->SetPosition({x, 0, 0});
      zone->randomPoint.emplace_back(point);
    }
    fireball = eng::GameObject::Create("Fireball");
    fireball->AddComponent<BossBullet>();
    fireball->SetActive(false);
    auto* barObject = eng::GameObject::Create("BossHealthBar");
    bar = barObject->AddComponent<BossHealthBar>();
    bar->textHealth = eng::Ref<eng::Text>(barObject->AddComponent<eng::Text>());

    auto* body = eng::GameObject::Create("Scorpion");
    body->SetLayer(6);
    body->transform()->SetPosition({4, 0, 0});
    body->AddComponent<eng::Rigidbody2D>()->SetBodyType(eng::RigidbodyType2D::Kinematic);
    body->AddComponent<eng::BoxCollider2D>()->SetSize({2, 1});
    auto* model = eng::GameObject::Create("Model", body->transform());
    model->transform()->SetRotation(eng::Quat::Euler(0, 270, 0));  // facing left
    auto* anim = model->AddComponent<eng::Animator>();
    claw = eng::GameObject::Create("Claw", model->transform());
    claw->transform()->SetLocalPosition({0, 0.5f, 1});
    tail = eng::GameObject::Create("Tail", model->transform());
    tail->transform()->SetLocalPosition({0, 2, 0});
    BossScorpion* boss = body->AddComponent<BossScorpion>();
    boss->animator = eng::Ref<eng::Animator>(anim);
    if (wire) boss->bossZone = eng::Ref<BossZone>(zone);
    boss->bossHealthBar = eng::Ref<BossHealthBar>(bar);
    boss->bossFireBall = eng::Ref<eng::GameObject>(fireball);
    boss->shootDir = eng::Ref<eng::GameObject>(claw);
    boss->shootDirTail = eng::Ref<eng::GameObject>(tail);
    boss->player = eng::Ref<eng::GameObject>(player);
    boss->OnBossDead.Add([this] { ++bossDeaths; });
    return boss;
  }
  int Flying() const { return eng::ObjectPool::Current().ActiveCount(fireball); }
  static eng::AnimatorStateInfo At(float normalizedTime) {
    eng::AnimatorStateInfo info;
    info.normalizedTime = normalizedTime;
    return info;
  }

  eng::GameObject* player = nullptr;
  eng::GameObject* claw = nullptr;
  eng::GameObject* tail = nullptr;
  BossZone* zone = nullptr;
  BossHealthBar* bar = nullptr;
  eng::GameObject* fireball = nullptr;
  std::vector<int> bossPoints;
  int bossDeaths = 0;
};

TEST_F(BossScorpionTest, StalksThePlayerInsideTheArenaAndStandsWhenItLeaves) {
  BossScorpion* boss = Arena();
  Frames(3);
  ASSERT_TRUE(boss->IsWired());
  const float x0 = boss->transform()->position().x;
  Seconds(0.5);
  EXPECT_EQ(boss->State(), ScorpionState::Stalking);
  EXPECT_NEAR(boss->transform()->position().x, x0 - 1.5f, 0.1f);  // 3 units/s towards the player
  EXPECT_LT(boss->MoveDirection().x, 0.0f);
  player->transform()->SetPosition({30, 0, 0});
  Frames(3);
  const float x1 = boss->transform()->position().x;
  Seconds(0.5);
  EXPECT_EQ(boss->transform()->position().x, x1);
}

TEST_F(BossScorpionTest, TheRunPointPrefersAFleePointOnTheScorpionsSideOfThePlayer) {
  struct Case {
    std::vector<float> points;
    float bossX;
    std::vector<float> allowed;
  } cases[] = {
      {{-6, 6}, 4, {6}},        // the first point on the boss's side, in list order
      {{-6, 5, 7}, 4, {5}},     // the first of two on its side
      {{-6, 6}, -4, {-6}},      // the boss left of the player
      {{-6, -5}, 4, {-6, -5}},  // none on its side: one of them at random
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bossX);
    Arena(c.points);
    for (int i = 0; i < 20; ++i) {
      const float x = zone->GetRunPoint({0, 0, 0}, {c.bossX, 0, 0}).x;
      bool ok = false;
      for (float a : c.allowed) ok = ok || a == x;
      EXPECT_TRUE(ok) << x;
    }
  }
}

TEST_F(BossScorpionTest, AHitSendsItToTheFleePointWhereEachAttackShortensTheSevenSecondGuard) {
  BossScorpion* boss = Arena();
  Frames(3);
  boss->DeadByJumpOn(nullptr);  // vulnerable at once
  boss->DeadByBullet();         // same step: once
  EXPECT_EQ(boss->Health(), 4);
  EXPECT_EQ(bar->textHealth->text, "400/500");
  EXPECT_EQ(kills.size(), 1u);
  EXPECT_EQ(boss->RunPoint().x, 6.0f);
  Frames(3);
  EXPECT_EQ(boss->State(), ScorpionState::Fleeing);
  Seconds(0.5);  // 9 units/s: 2 units take a quarter second
  EXPECT_TRUE(boss->IsCloseWithRunPoint());
  EXPECT_GE(boss->Attacks(), 1);  // turned to the player and attacked
  const int attacks = boss->Attacks();
  const float hitAt = boss->HitTime();
  EXPECT_LE(hitAt, 3.0f - attacks);
  // Vulnerable again once the clock reaches -4: 7 s after the hit, less 1 s per attack.
  Seconds(hitAt + 4.0f - 0.2f);
  boss->DeadByBullet();
  EXPECT_EQ(boss->Health(), 4);
  Seconds(0.3);
  EXPECT_EQ(boss->State(), ScorpionState::Stalking);
  boss->DeadByBullet();
  EXPECT_EQ(boss->Health(), 3);
}

TEST_F(BossScorpionTest, AttackHooksFireOneShotPerVisitPastTheirPercentFromTheirMuzzle) {
  BossScorpion* boss = Arena();
  Frames(3);
  eng::Animator* anim = boss->animator.get();
  ScorpionAttackSMB clawHook;
  clawHook.percent = 0.5f;
  ScorpionAttackTailSMB tailHook;
  tailHook.percent = 0.2f;
  clawHook.OnStateEnter(anim, At(0), 0);
  clawHook.OnStateUpdate(anim, At(0.3f), 0);
  EXPECT_EQ(Flying(), 0);
  clawHook.OnStateUpdate(anim, At(0.6f), 0);
  clawHook.OnStateUpdate(anim, At(0.9f), 0);
  clawHook.OnStateUpdate(anim, At(1.7f), 0);  // a loop of the same visit
  ASSERT_EQ(Flying(), 1);
  auto balls = eng::FindObjectsOfType<BossBullet>();
  ASSERT_EQ(balls.size(), 1u);
  EXPECT_NEAR(balls[0]->transform()->position().y, claw->transform()->position().y, 1e-4f);
  EXPECT_NEAR(balls[0]->Velocity().x, -5.0f, 1e-3f);  // along the left-facing claw
  clawHook.OnStateEnter(anim, At(0), 0);              // a second visit
  clawHook.OnStateUpdate(anim, At(0.6f), 0);
  EXPECT_EQ(Flying(), 2);
  tailHook.OnStateEnter(anim, At(0), 0);
  tailHook.OnStateUpdate(anim, At(0.3f), 0);
  EXPECT_EQ(Flying(), 3);
  bool fromTail = false;
  for (auto* b : eng::FindObjectsOfType<BossBullet>())
    fromTail = fromTail || std::fabs(b->transform()->position().y - tail->transform()->position().y) < 1e-4f;
  EXPECT_TRUE(fromTail);
}

TEST_F(BossScorpionTest, FiveHitsPayFourKillsAndTheBossScoreOnceThenTheDeathHookSinksIt) {
  BossScorpion* boss = Arena();
  Frames(3);
  for (int i = 0; i < 4; ++i) {
    boss->DeadByBullet();
    Seconds(7.1);
  }
  EXPECT_EQ(bar->textHealth->text, "100/500");
  boss->DeadByBullet();
  boss->DeadByJumpOn(nullptr);
  EXPECT_EQ(boss->State(), ScorpionState::Dead);
  EXPECT_EQ(kills.size(), 4u);
  EXPECT_EQ(bossPoints, std::vector<int>{1000});
  EXPECT_EQ(bossDeaths, 1);
  EXPECT_FALSE(boss->BoxCollider()->enabled());
  EXPECT_FALSE(bar->gameObject()->activeSelf());

  eng::Animator* anim = boss->animator.get();
  ScorpionAttackSMB late;  // an attack state still playing fires nothing
  late.OnStateEnter(anim, At(0), 0);
  late.OnStateUpdate(anim, At(0.9f), 0);
  EXPECT_EQ(Flying(), 0);

  ScorpionDeadSMB death;
  death.OnStateUpdate(anim, At(0.8f), 0);
  EXPECT_FALSE(boss->IsSinking());
  const eng::Vec3 p0 = boss->transform()->position();
  death.OnStateUpdate(anim, At(0.9f), 0);
  death.OnStateUpdate(anim, At(1.9f), 0);
  EXPECT_TRUE(boss->IsSinking());
  Frames(100);
  EXPECT_GT(std::fabs(boss->transform()->rotation().EulerAngles().z - 0.0f), 1.0f);  // tilted
  Frames(220);
  const eng::Vec3 p1 = boss->transform()->position();
  EXPECT_NEAR(p0.y - p1.y, 9.0f, 0.2f);
  EXPECT_GT(p1.z, p0.z);
  Frames(30);
  EXPECT_EQ(boss->transform()->position().y, p1.y);  // done: left where it ended
  EXPECT_TRUE(boss->gameObject()->activeSelf());
  boss->DeadByBullet();
  EXPECT_EQ(bossPoints.size(), 1u);
}

TEST_F(BossScorpionTest, AScorpionWithoutItsArenaLogsOneLineNamingItAndTheField) {
  std::vector<std::string> errors;
  eng::Debug::SetSink([&errors](eng::LogLevel level, std::string_view line) {
    if (level == eng::LogLevel::Error) errors.emplace_back(line);
  });
  BossScorpion* boss = Arena({-6, 6}, false);
  Frames(30);
  eng::Debug::SetSink(nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("'Scorpion'"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("'bossZone'"), std::string::npos) << errors[0];
  EXPECT_EQ(boss->transform()->position().x, 4.0f);
  boss->DeadByBullet();
  EXPECT_TRUE(bossPoints.empty());
}

}  // namespace
}  // namespace Testing
