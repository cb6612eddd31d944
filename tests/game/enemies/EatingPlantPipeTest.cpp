// The pipe plant: rises and sinks as a flyer, a shot below the mouth snaps it up in 0.1 s before its
// death and fade; a stomp is the flyer's knock-out; a plant without its pipe says so.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/EatingPlantPipe.h"
#include "tests/game/world/LevelTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

class EatingPlantPipeTest : public LevelTest {
 protected:
  // The prefab's pipe: inside at y = 3.4, the mouth at y = 5.
  EatingPlantPipe* Plant() { return Place("EatingPlantPipe", {0, 5, 0})->GetComponent<EatingPlantPipe>(); }
};

TEST_F(EatingPlantPipeTest, RisesOutOfThePipeAndSinksBack) {
  EatingPlantPipe* plant = Plant();
  EXPECT_NEAR(plant->transform()->position().y, 3.4f, 1e-4f);  // starts inside
  Seconds(2.0 + 2.1);                                          // the wait inside, then one leg of 1 / 0.5 s
  EXPECT_EQ(plant->CurrentState(), FlyMonster::State::PausedAtRightTop);
  EXPECT_NEAR(plant->transform()->position().y, 5.0f, 0.25f);
  Seconds(1.5 + 2.1);
  EXPECT_EQ(plant->CurrentState(), FlyMonster::State::PausedAtLeftBottom);
  EXPECT_NEAR(plant->transform()->position().y, 3.4f, 0.25f);
}

TEST_F(EatingPlantPipeTest, AShotBelowTheMouthSnapsUpThenDiesAndFades) {
  EatingPlantPipe* plant = Plant();
  Seconds(2.0 + 0.8);  // part way up
  const float y = plant->transform()->position().y;
  ASSERT_GT(y, 3.5f);
  ASSERT_LT(y, 4.8f);
  eng::Ref<eng::GameObject> ref(plant->gameObject());
  plant->DeadByBullet();
  plant->DeadByBullet();
  plant->DeadByJumpOn(nullptr);  // no second death, no flip
  ASSERT_EQ(kills.size(), 1u);
  EXPECT_FALSE(plant->BoxCollider()->enabled());
  EXPECT_EQ(plant->transform()->localScale(), eng::Vec3(1, 1, 1));
  Seconds(0.15);
  EXPECT_NEAR(plant->transform()->position().y, 5.0f, 1e-3f);
  EXPECT_TRUE(plant->animator->GetCurrentAnimatorStateInfo(0).IsName("Dead"));
  Seconds(1.5);
  EXPECT_LT(plant->render1->color.a, 1.0f);
  Frames(90);
  EXPECT_FALSE(ref->activeSelf());
}

TEST_F(EatingPlantPipeTest, AStompKnocksItOutAsAFlyerAndAShotThenDoesNothing) {
  EatingPlantPipe* plant = Plant();
  plant->DeadByJumpOn(nullptr);
  plant->DeadByBullet();
  EXPECT_EQ(kills.size(), 1u);
  EXPECT_FALSE(plant->Dying());
  EXPECT_EQ(plant->transform()->localScale().y, -1.0f);
}

TEST_F(EatingPlantPipeTest, APlantWithoutItsPipeSaysWhichFieldIsMissing) {
  std::vector<std::string> errors;
  eng::Debug::SetSink([&errors](eng::LogLevel level, std::string_view text) {
    if (level == eng::LogLevel::Error) errors.emplace_back(text);
  });
  EatingPlantPipe* plant = Plant();
  plant->leftBottomPoint = nullptr;
  plant->Awake();
  eng::Debug::SetSink(nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("EatingPlantPipe"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("leftBottomPoint"), std::string::npos) << errors[0];
  EXPECT_EQ(plant->CurrentState(), FlyMonster::State::Stopped);
}

}  // namespace
}  // namespace Testing
