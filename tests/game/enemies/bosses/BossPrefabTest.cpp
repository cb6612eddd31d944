// The boss prefabs load with their animators and muzzles; a boss placed without its arena reports
// the missing field and nothing else.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "game/enemies/bosses/BossBullet.h"
#include "game/enemies/bosses/BossEvilBat.h"
#include "game/enemies/bosses/BossScorpion.h"
#include "game/enemies/bosses/BossZone.h"
#include "tests/game/world/LevelTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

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
  eng::Debug::SetSink(nullptr);
  ASSERT_NE(bat, nullptr);
  ASSERT_NE(scorpion, nullptr);
  EXPECT_TRUE(bat->shootDir && bat->animator);
  EXPECT_TRUE(scorpion->shootDir && scorpion->shootDirTail && scorpion->animator && scorpion->model);
  EXPECT_LT(scorpion->shootDir->transform()->forward().x, -0.99f);  // the claws face left at first
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("'bossZone'"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("'bossZone'"), std::string::npos) << errors[1];
}

}  // namespace
}  // namespace Testing
