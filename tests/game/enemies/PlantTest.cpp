// The biting plants: the attack timer, landings that do nothing, and the shot death with its fade.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/Cactus.h"
#include "tests/game/world/LevelTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

class PlantTest : public LevelTest, public ::testing::WithParamInterface<const char*> {
 protected:
  Cactus* Plant() { return Place(GetParam(), {0, 0, 0})->GetComponent<Cactus>(); }
};

TEST_P(PlantTest, AttacksEachTimeItsCooldownHasPassed) {
  Cactus* plant = Plant();
  ASSERT_NE(plant, nullptr);
  plant->coolDownAttack = 1.0f;
  eng::Animator* animator = plant->animator.get();
  ASSERT_NE(animator, nullptr);
  Seconds(0.9);
  EXPECT_EQ(plant->Attacks(), 0);
  Seconds(0.2);
  EXPECT_EQ(plant->Attacks(), 1);
  EXPECT_LT(plant->_coolDownTime, 0.2f);  // counts again from 0
  Seconds(0.1);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Attack"));
  Seconds(1.0);
  EXPECT_EQ(plant->Attacks(), 2);
}

TEST_P(PlantTest, LandingsDoNothingAndAShotEndsItsAttacksAndFadesItOut) {
  Cactus* plant = Plant();
  plant->coolDownAttack = 0.5f;
  eng::Ref<eng::GameObject> ref(plant->gameObject());
  plant->DeadByJumpOn(nullptr);
  EXPECT_TRUE(kills.empty());
  EXPECT_EQ(plant->CurrentState(), Cactus::State::Waiting);
  EXPECT_TRUE(plant->BoxCollider()->enabled());

  plant->DeadByBullet();
  plant->DeadByBullet();  // a second blow in the same step pays nothing
  ASSERT_EQ(kills.size(), 1u);
  EXPECT_NEAR(kills[0].y, 0.0f, 1e-4f);
  EXPECT_FALSE(plant->BoxCollider()->enabled());
  EXPECT_FALSE(plant->mouth->enabled());
  EXPECT_FALSE(plant->AllowMove());
  const int attacks = plant->Attacks();
  Seconds(1.45);
  EXPECT_EQ(plant->Attacks(), attacks);  // no attack after the shot
  EXPECT_EQ(plant->render1->color.a, 1.0f);
  Seconds(0.1);  // the fade has begun: frame k shows (89 - k) / 90
  EXPECT_LT(plant->render1->color.a, 1.0f);
  EXPECT_GT(plant->render1->color.a, 0.8f);
  Frames(80);
  ASSERT_TRUE(ref->activeSelf());
  Frames(10);
  EXPECT_FALSE(ref->activeSelf());
  EXPECT_NEAR(plant->render1->color.a, 0.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlantTest, ::testing::Values("Cactus", "EatingPlant"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace Testing
