// The flyer: legs of 1 / movementSpeed seconds, the pause and turn at each end, its deaths and a
// flyer without its patrol points.
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/enemies/FlyMonster.h"
#include "tests/game/world/LevelTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

class FlyMonsterTest : public LevelTest {};

TEST_F(FlyMonsterTest, FourUnitsApartAtSpeedTwoItCrossesInHalfASecondAndPausesHalfASecondAtEachEnd) {
  eng::GameObject* lb = eng::GameObject::Create("lb");
  lb->transform()->SetPosition({0, 3, 0});
  eng::GameObject* rt = eng::GameObject::Create("rt");
  rt->transform()->SetPosition({4, 3, 0});
  eng::GameObject* go = Place("FlyMonster", {10, 10, 0});
  // Fields are set before activation when a map builds it; here the prefab copy is re-aimed and
  // set up again.
  auto* flyer = go->GetComponent<FlyMonster>();
  flyer->leftBottomPoint = lb->transform();
  flyer->rightTopPoint = rt->transform();
  flyer->movementSpeed = 2.0f;
  flyer->Awake();
  EXPECT_EQ(flyer->transform()->position(), eng::Vec3(0, 3, 0));
  // It starts at rest at its left-bottom end, so it first waits there.
  Seconds(0.4);
  EXPECT_EQ(flyer->CurrentState(), FlyMonster::State::PausedAtLeftBottom);
  EXPECT_NEAR(flyer->transform()->position().x, 0.0f, 1e-3f);
  Seconds(0.35);  // 0.25 s into the leg: half-way
  EXPECT_EQ(flyer->CurrentState(), FlyMonster::State::Flying);
  EXPECT_NEAR(flyer->Velocity().x, 8.0f, 1e-4f);  // the full span times the speed
  EXPECT_NEAR(flyer->transform()->position().x, 2.0f, 0.4f);
  Seconds(0.45);  // arrived after 0.5 s of flight (the body moves in physics steps)
  EXPECT_EQ(flyer->CurrentState(), FlyMonster::State::PausedAtRightTop);
  EXPECT_NEAR(flyer->transform()->position().x, 4.0f, 0.3f);
  EXPECT_EQ(flyer->MoveDirection().x, -1.0f);  // turned round at the end (enableFlip)
  Seconds(0.2);
  EXPECT_EQ(flyer->CurrentState(), FlyMonster::State::PausedAtRightTop);
  Seconds(0.3);
  EXPECT_EQ(flyer->CurrentState(), FlyMonster::State::Flying);
  EXPECT_LT(flyer->Velocity().x, 0.0f);
  Seconds(0.5);
  EXPECT_EQ(flyer->CurrentState(), FlyMonster::State::PausedAtLeftBottom);
  EXPECT_NEAR(flyer->transform()->position().x, 0.0f, 0.3f);
  // The points stayed where they were.
  EXPECT_EQ(rt->transform()->position(), eng::Vec3(4, 3, 0));
}

TEST_F(FlyMonsterTest, TheBuiltInPointsStayBehindAndAStompKnocksItOutUpsideDown) {
  eng::GameObject* go = Place("FlyMonster", {10, 5, 0});
  auto* flyer = go->GetComponent<FlyMonster>();
  ASSERT_TRUE(flyer->leftBottomPoint);
  EXPECT_NE(flyer->leftBottomPoint->parent(), go->transform());
  EXPECT_EQ(flyer->transform()->position(), eng::Vec3(8, 5, 0));
  Seconds(2.0);
  EXPECT_EQ(flyer->rightTopPoint->position(), eng::Vec3(12, 5, 0));
  EXPECT_GT(flyer->transform()->position().x, 8.5f);
  eng::Ref<eng::GameObject> ref(go);
  flyer->DeadByJumpOn(nullptr);
  flyer->DeadByBullet();
  ASSERT_EQ(kills.size(), 1u);
  EXPECT_EQ(flyer->transform()->localScale().y, -1.0f);
  EXPECT_EQ(flyer->Body()->gravityScale(), 2.0f);
  Seconds(3.1);
  EXPECT_FALSE(ref);
}

TEST_F(FlyMonsterTest, AFlyerWithoutAPatrolEndSaysWhichAndStaysPut) {
  std::vector<std::string> errors;
  eng::Debug::SetSink([&errors](eng::LogLevel level, std::string_view text) {
    if (level == eng::LogLevel::Error) errors.emplace_back(text);
  });
  eng::GameObject* go = Place("FlyMonster", {0, 5, 0});
  auto* flyer = go->GetComponent<FlyMonster>();
  flyer->rightTopPoint = nullptr;
  flyer->Awake();
  Seconds(1.0);
  eng::Debug::SetSink(nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("rightTopPoint"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("FlyMonster"), std::string::npos) << errors[0];
  EXPECT_EQ(flyer->CurrentState(), FlyMonster::State::Stopped);
}

}  // namespace
}  // namespace Testing
