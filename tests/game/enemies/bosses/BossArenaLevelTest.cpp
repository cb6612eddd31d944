// The shipped boss arenas: each boss level's boss is wired to its arena and to the health bar placed
// in the map (Prefabs/BossHealthBar, a canvas drawn over the HUD); the bar stays hidden until the
// player nears the arena and shows every hit.
#include <string>

#include "engine/core/Transform.h"
#include "engine/res/TiledLevel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/controller/PlayerController.h"
#include "game/enemies/bosses/BossEvilBat.h"
#include "game/enemies/bosses/BossScorpion.h"
#include "game/ui/hud/BossHealthBar.h"
#include "game/world/ActiveZone.h"
#include "tests/game/world/LevelTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

struct ArenaCase {
  int level;
  const char* fullText;  // the bar at the fight's start
  const char* hitText;   // after one hit
  float hitFill;
};

class BossArenaLevel : public LevelTest, public ::testing::WithParamInterface<ArenaCase> {};

template <class Boss>
Boss* TheBoss() {
  auto bosses = eng::FindObjectsOfType<Boss>(true);
  return bosses.size() == 1 ? bosses[0] : nullptr;
}

TEST_P(BossArenaLevel, TheBarShowsOnceThePlayerNearsTheArenaAndCountsEachHit) {
  const ArenaCase& arena = GetParam();
  const std::string name = "Level" + std::to_string(arena.level);
  eng::GameObject* root = eng::TiledLevel::BuildMap(TAVRO_SOURCE_DIR "/assets/levels/" + name + ".tmj");
  ASSERT_NE(root, nullptr);
  auto* player = eng::FindObjectOfType<PlayerController>();
  ASSERT_NE(player, nullptr);
  BossEvilBat* bat = TheBoss<BossEvilBat>();
  BossScorpion* scorpion = TheBoss<BossScorpion>();
  ASSERT_TRUE(bat || scorpion) << name << ": no boss";
  BossHealthBar* bar = bat ? bat->bossHealthBar.get() : scorpion->bossHealthBar.get();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->filter && bar->textHealth) << name << ": the bar's fill or label is not wired";
  auto* canvas = bar->gameObject()->GetComponent<eng::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(canvas->isRootCanvas());
  EXPECT_GT(canvas->sortingOrder, 20) << "the bar draws over the HUD (canvas order 20)";

  Frames(2);
  EXPECT_TRUE(bat ? bat->IsWired() : scorpion->IsWired());
  EXPECT_FALSE(bar->gameObject()->activeInHierarchy()) << name << ": the bar shows before the arena";
  // The arena's gate: the checkpoint of the active zone that wakes the bar.
  const eng::Transform* gate = nullptr;
  for (const ActiveZone* az : eng::FindObjectsOfType<ActiveZone>(true))
    for (const Zone& zone : az->zones)
      for (const auto& woken : zone.goInZones)
        if (woken.get() == bar->gameObject()) gate = zone.activeCheckpoint.get();
  ASSERT_NE(gate, nullptr) << name << ": no active zone wakes the bar";
  player->Teleport(gate->position() + eng::Vec3{0.0f, 0.5f, 0.0f});
  Frames(10);
  EXPECT_TRUE(bar->gameObject()->activeInHierarchy()) << name << ": the bar is hidden near the arena";
  EXPECT_EQ(bar->textHealth->text, arena.fullText);
  EXPECT_FLOAT_EQ(bar->filter->fillAmount, 1.0f);

  if (bat)
    bat->DeadByBullet();
  else
    scorpion->DeadByBullet();
  EXPECT_EQ(bar->textHealth->text, arena.hitText);
  EXPECT_NEAR(bar->filter->fillAmount, arena.hitFill, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Levels, BossArenaLevel,
                         ::testing::Values(ArenaCase{4, "600/600", "500/600", 5.0f / 6.0f},
                                           ArenaCase{5, "500/500", "400/500", 0.8f},
                                           ArenaCase{23, "600/600", "500/600", 5.0f / 6.0f}),
                         [](const ::testing::TestParamInfo<ArenaCase>& info) {
                           return "Level" + std::to_string(info.param.level);
                         });

}  // namespace
}  // namespace Testing
