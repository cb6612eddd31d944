// A player who dies in a shipped boss arena and is revived: the boss keeps the hits it has taken,
// stops fighting while the player is dead, takes the revived player as its target again once they
// come back into the arena, and pays the boss score once when it finally dies.
#include <string>

#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/res/TiledLevel.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Layers.h"
#include "game/controller/PlayerController.h"
#include "game/enemies/AGroundMonster.h"
#include "game/enemies/bosses/BossEvilBat.h"
#include "game/enemies/bosses/BossScorpion.h"
#include "game/enemies/bosses/BossZone.h"
#include "game/ui/hud/BossHealthBar.h"
#include "tests/game/world/LevelTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

// One boss of a shipped level seen through the same questions, whichever kind it is.
struct ArenaBoss {
  BossEvilBat* bat = nullptr;
  BossScorpion* scorpion = nullptr;

  eng::Transform* transform() const { return bat ? bat->transform() : scorpion->transform(); }
  int Health() const { return bat ? bat->Health() : scorpion->Health(); }
  void Hit() const { bat ? bat->DeadByBullet() : scorpion->DeadByBullet(); }
  BossZone* Zone() const { return bat ? bat->bossZone.get() : scorpion->bossZone.get(); }
  BossHealthBar* Bar() const { return bat ? bat->bossHealthBar.get() : scorpion->bossHealthBar.get(); }
  // Seconds after a counted hit before the next one counts (the bat's flee; the scorpion's flee and
  // recovery).
  double HitPause() const { return bat ? BossEvilBat::kFleeTime + 0.5 : 7.5; }
  // Whether the boss is going after the player now (the bat chases or hovers to fire; the scorpion
  // walks at the player once it has recovered from a hit).
  bool Fighting() const {
    if (bat) return bat->State() == BatState::Chasing || bat->State() == BatState::Hovering;
    return scorpion->State() == ScorpionState::Stalking && scorpion->bossZone->HasPlayer();
  }
};

class BossRevive : public LevelTest, public ::testing::WithParamInterface<int> {
 protected:
  void TearDown() override {
    PlayerController::OnKillBoss.Remove(_subscription);
    LevelTest::TearDown();
  }
  eng::SubscriptionId _subscription = 0;
};

TEST_P(BossRevive, ADeathMidFightKeepsTheBossesHitsAndTheRevivedPlayerBecomesItsTargetAgain) {
  const std::string name = "Level" + std::to_string(GetParam());
  ASSERT_NE(eng::TiledLevel::BuildMap(TAVRO_SOURCE_DIR "/assets/levels/" + name + ".tmj"), nullptr);
  auto* player = eng::FindObjectOfType<PlayerController>();
  ASSERT_NE(player, nullptr);
  ArenaBoss boss;
  auto bats = eng::FindObjectsOfType<BossEvilBat>(true);
  auto scorpions = eng::FindObjectsOfType<BossScorpion>(true);
  ASSERT_EQ(bats.size() + scorpions.size(), 1u) << name;
  boss.bat = bats.empty() ? nullptr : bats[0];
  boss.scorpion = scorpions.empty() ? nullptr : scorpions[0];
  int bossKills = 0;
  int bossPoints = 0;
  _subscription = PlayerController::OnKillBoss.Add([&](eng::Vec3, int points) {
    ++bossKills;
    bossPoints += points;
  });

  // The level's other enemies are sent away: the fight is what is looked at.
  for (AGroundMonster* enemy : eng::FindObjectsOfType<AGroundMonster>(true))
    if (enemy != static_cast<AGroundMonster*>(boss.bat) && enemy != static_cast<AGroundMonster*>(boss.scorpion))
      enemy->gameObject()->SetActive(false);
  Frames(2);
  ASSERT_NE(boss.Zone(), nullptr);
  ASSERT_NE(boss.Bar(), nullptr);
  const int full = boss.Health();
  ASSERT_GE(full, 3) << name << ": the test needs a fight of three hits or more";
  // The boss's shots are left out (no fireball to spawn): what is looked at is the arena's target and
  // the hits, not the dodging.
  (boss.bat ? boss.bat->bossFireBall : boss.scorpion->bossFireBall) = {};

  // Two places on the arena's floor, 7 units either side of its centre.
  const eng::Vec3 arena = boss.Zone()->transform()->position();
  const eng::Vec3 start = player->transform()->position();
  eng::Vec3 floor[2];
  for (int side = 0; side < 2; ++side) {
    const float x = arena.x + (side ? 7.0f : -7.0f);
    const eng::RaycastHit2D ground = eng::Physics2D::Raycast({x, arena.y}, {0.0f, -1.0f}, 20.0f, Layers::kGroundMask);
    ASSERT_TRUE(ground.collider) << name << ": no floor under the arena at x " << x;
    floor[side] = {x, ground.point.y + 0.5f, 0.0f};
  }
  // Into the arena on the side away from the boss (it chases at the player's chest).
  auto enterArena = [&] {
    player->Teleport(floor[boss.transform()->position().x < arena.x ? 1 : 0]);
    Seconds(0.1);
  };
  // While the boss flees, the player waits at the start, out of the arena.
  auto pauseAfterHit = [&] {
    player->Teleport(start);
    Seconds(boss.HitPause());
  };
  enterArena();
  ASSERT_TRUE(boss.Zone()->HasPlayer()) << name << ": the player in the arena is not its target";
  boss.Hit();
  pauseAfterHit();
  boss.Hit();
  EXPECT_EQ(boss.Health(), full - 2);
  const std::string afterTwo = BossHealthBar::HealthText(full - 2, full);
  EXPECT_EQ(boss.Bar()->textHealth->text, afterTwo);

  // The player dies in the arena: the boss loses its target and keeps its hits.
  pauseAfterHit();
  enterArena();
  ASSERT_TRUE(boss.Fighting()) << name << ": the boss does not fight the player in its arena";
  player->ForceDead(false);
  Seconds(0.2);
  EXPECT_FALSE(boss.Zone()->HasPlayer()) << name << ": the dead player is still the arena's target";
  EXPECT_FALSE(boss.Fighting()) << name << ": the boss fights a dead player";
  Seconds(3.5);  // the death pose, then the level hears of it
  EXPECT_EQ(boss.Health(), full - 2);

  // Revived where the player last checked in (outside the arena): still no target.
  player->Revive();
  Seconds(0.5);
  EXPECT_FALSE(boss.Zone()->HasPlayer());
  EXPECT_EQ(boss.Health(), full - 2) << name << ": the revive gave the boss its health back";
  EXPECT_EQ(boss.Bar()->textHealth->text, afterTwo);

  // Back into the arena: the revived player is the target, and the rest of the hits finish it.
  enterArena();
  EXPECT_TRUE(boss.Zone()->HasPlayer()) << name << ": the revived player is not the arena's target";
  EXPECT_TRUE(boss.Fighting()) << name << ": the boss ignores the revived player";
  for (int left = full - 2; left > 1; --left) {
    boss.Hit();
    pauseAfterHit();
    enterArena();
  }
  EXPECT_EQ(bossKills, 0);
  boss.Hit();
  EXPECT_EQ(boss.Health(), 0);
  boss.Hit();  // a hit on the dead boss counts for nothing
  Frames(1);
  EXPECT_EQ(bossKills, 1) << name;
  EXPECT_EQ(bossPoints, boss.bat ? boss.bat->bossScore : boss.scorpion->bossScore);
}

INSTANTIATE_TEST_SUITE_P(BossLevels, BossRevive, ::testing::Values(4, 5, 23),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Level" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace Testing
