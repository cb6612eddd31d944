// Registers the enemy kinds and their animation-state hooks.
#include "game/enemies/EnemiesModule.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/res/ComponentRegistry.h"
#include "game/enemies/Cactus.h"
#include "game/enemies/CanonBullet.h"
#include "game/enemies/Crab.h"
#include "game/enemies/EatingPlantPipe.h"
#include "game/enemies/FlyMonster.h"
#include "game/enemies/MoveStateMachine.h"
#include "game/enemies/MovingOnGroundMonster.h"
#include "game/enemies/Snail.h"
#include "game/enemies/Tortoise.h"
#include "game/enemies/TracingMonster.h"
#include "game/enemies/TurtleDeadSmb.h"
#include "game/enemies/bosses/BossBullet.h"
#include "game/enemies/bosses/BossEvilBat.h"
#include "game/enemies/bosses/BossScorpion.h"
#include "game/enemies/bosses/BossZone.h"
#include "game/enemies/bosses/ScorpionHooks.h"
#include "game/ui/hud/BossHealthBar.h"

namespace Tavro {

namespace {

// Registers one concrete shell kind together with the four fields it inherits from ShellMonster.
// Taking the members through T lets Snail and Tortoise share one list, so a new shell setting is
// added here once. The strings are the names by which prefabs and maps address the fields;
// renaming a member must leave its string alone, or existing data no longer matches.
template <class T>
void RegisterShell(const char* name) {
  eng::ComponentRegistry::Register<T>(name)
      .template Base<ShellMonster>()
      .Field("waitInShieldStateTime", &T::waitInShieldStateTime)
      .Field("shieldedSpeed", &T::shieldedSpeed)
      .Field("playerLayer", &T::playerLayer)
      .Field("snailMeet", &T::snailMeet);
}

}  // namespace

void RegisterEnemyKinds() {
  // Level data can write these names instead of the numbers: "Right" stands for 0 and "Left" for
  // 1.
  eng::ComponentRegistry::RegisterEnum<Direction>({{"Right", Direction::Right}, {"Left", Direction::Left}});
  // Root of the enemy hierarchy in the registry. Bases are registered ahead of the kinds that name
  // them, here and for ShellMonster, Cactus and FlyMonster below. The key "raycastLenght" is
  // spelled as the member is, and data has to use that same spelling.
  eng::ComponentRegistry::Register<AGroundMonster>("AGroundMonster")
      .Field("canBeKillWhenJumpOn", &AGroundMonster::canBeKillWhenJumpOn)
      .Field("movementSpeed", &AGroundMonster::movementSpeed)
      .Field("startDirection", &AGroundMonster::startDirection)
      .Field("wallLayer", &AGroundMonster::wallLayer)
      .Field("groundLayer", &AGroundMonster::groundLayer)
      .Field("raycastLenght", &AGroundMonster::raycastLenght)
      .Field("disappearTimeWhenDead", &AGroundMonster::disappearTimeWhenDead)
      .Field("animator", &AGroundMonster::animator);
  eng::ComponentRegistry::Register<MovingOnGroundMonster>("MovingOnGroundMonster").Base<AGroundMonster>();
  // Registered without fields of its own; RegisterShell lists the shell settings on each concrete
  // kind instead.
  eng::ComponentRegistry::Register<ShellMonster>("ShellMonster").Base<AGroundMonster>();
  RegisterShell<Snail>("Snail");
  RegisterShell<Tortoise>("Tortoise");
  // countTime and idle are running state as well as settings, so a level can start a crab partway
  // through a phase or at rest.
  eng::ComponentRegistry::Register<Crab>("Crab")
      .Base<AGroundMonster>()
      .Field("idleTime", &Crab::idleTime)
      .Field("runTime", &Crab::runTime)
      .Field("countTime", &Crab::countTime)
      .Field("idle", &Crab::idle);
  eng::ComponentRegistry::Register<CanonBullet>("CanonBullet")
      .Base<AGroundMonster>()
      .Field("bulletSpeed", &CanonBullet::bulletSpeed)
      .Field("col", &CanonBullet::col);
  eng::ComponentRegistry::Register<Cactus>("Cactus")
      .Base<AGroundMonster>()
      .Field("coolDownAttack", &Cactus::coolDownAttack)
      .Field("render1", &Cactus::render1)
      .Field("mouth", &Cactus::mouth)
      .Field("_coolDownTime", &Cactus::_coolDownTime);
  // Adds only the second sprite, since render1 is already listed on Cactus.
  eng::ComponentRegistry::Register<EatingPlant>("EatingPlant").Base<Cactus>().Field("render2", &EatingPlant::render2);
  eng::ComponentRegistry::Register<FlyMonster>("FlyMonster")
      .Base<AGroundMonster>()
      .Field("leftBottomPoint", &FlyMonster::leftBottomPoint)
      .Field("rightTopPoint", &FlyMonster::rightTopPoint)
      .Field("enableFlip", &FlyMonster::enableFlip)
      .Field("toRight", &FlyMonster::toRight)
      .Field("patrolTimeAtLeftBottomPoint", &FlyMonster::patrolTimeAtLeftBottomPoint)
      .Field("patrolTimeAtRightTopPoint", &FlyMonster::patrolTimeAtRightTopPoint);
  // This plant derives from FlyMonster and not from Cactus, so it has to list both of its sprites
  // itself.
  eng::ComponentRegistry::Register<EatingPlantPipe>("EatingPlantPipe")
      .Base<FlyMonster>()
      .Field("render1", &EatingPlantPipe::render1)
      .Field("render2", &EatingPlantPipe::render2);
  eng::ComponentRegistry::Register<TracingMonster>("TracingMonster")
      .Base<AGroundMonster>()
      .Field("range", &TracingMonster::range)
      .Field("detectionCircle", &TracingMonster::detectionCircle);
  // The factory builds a new hook on each call. Hooks must not be shared between animators,
  // because MoveStateMachine keeps the snail it found and its own percent.
  eng::RegisterStateHook("MoveStateMachine", [] { return std::make_unique<MoveStateMachine>(); });
  eng::RegisterStateHook("TurtleDeadSmb", [] { return std::make_unique<TurtleDeadSmb>(); });
  // Bosses and their arena, fireball and health bar.
  eng::ComponentRegistry::Register<BossZone>("BossZone").Field("randomPoint", &BossZone::randomPoint);
  // Has neither a registered base nor fields, so data can name the component but sets nothing on
  // it here.
  eng::ComponentRegistry::Register<BossBullet>("BossBullet");
  eng::ComponentRegistry::Register<BossHealthBar>("BossHealthBar")
      .Field("filter", &BossHealthBar::filter)
      .Field("textHealth", &BossHealthBar::textHealth);
  // The bat's range is its own member, separate from the one TracingMonster registers under the
  // same name.
  eng::ComponentRegistry::Register<BossEvilBat>("BossEvilBat")
      .Base<AGroundMonster>()
      .Field("range", &BossEvilBat::range)
      .Field("bossZone", &BossEvilBat::bossZone)
      .Field("tracingTime", &BossEvilBat::tracingTime)
      .Field("idleTime", &BossEvilBat::idleTime)
      .Field("health", &BossEvilBat::health)
      .Field("shootCooldown", &BossEvilBat::shootCooldown)
      .Field("bossScore", &BossEvilBat::bossScore)
      .Field("bossFireBall", &BossEvilBat::bossFireBall)
      .Field("shootDir", &BossEvilBat::shootDir)
      .Field("bossHealthBar", &BossEvilBat::bossHealthBar);
  // Unlike the bat, the scorpion lists no range, tracing, idle or cooldown fields; it has state
  // hooks of its own, registered below.
  eng::ComponentRegistry::Register<BossScorpion>("BossScorpion")
      .Base<AGroundMonster>()
      .Field("bossZone", &BossScorpion::bossZone)
      .Field("health", &BossScorpion::health)
      .Field("bossScore", &BossScorpion::bossScore)
      .Field("bossFireBall", &BossScorpion::bossFireBall)
      .Field("shootDir", &BossScorpion::shootDir)
      .Field("shootDirTail", &BossScorpion::shootDirTail)
      .Field("player", &BossScorpion::player)
      .Field("bossHealthBar", &BossScorpion::bossHealthBar)
      .Field("model", &BossScorpion::model);
  // This form takes the hook type itself, where the two registrations above pass a factory.
  eng::RegisterStateHook<ScorpionAttackSMB>("ScorpionAttackSMB");
  eng::RegisterStateHook<ScorpionAttackTailSMB>("ScorpionAttackTailSMB");
  eng::RegisterStateHook<ScorpionDeadSMB>("ScorpionDeadSMB");
}

}  // namespace Tavro
