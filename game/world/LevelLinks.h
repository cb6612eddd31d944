// LevelLinks: the level world's calls into the player, the game data handler, sounds, effects and
// the collider registry, gathered in one place so every caller uses the same routes.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace eng {
class Collider2D;
class GameObject;
}  // namespace eng

namespace Tavro {

class AGroundMonster;
class ItemTile;
class PlayerController;

namespace Links {

/// Sound effects the level world plays (each maps onto the game's SFX of the same name).
enum class Sfx { Tap, BreakBrick, EatMushroom, EatStar, KillEnemy, PullFlag, EatFlower, LevelComplete, CanonFire };
/// Particle effects the level world spawns (each maps onto the game's EFX of the same name).
enum class Efx {
  JumpOnEnemyHead,
  BoxImpact,
  BreakBrick,
  PickupCoin,
  EatMushRoom,
  EatFlower,
  EatGodlike,
  PickUpHand,
  EatMagnet,
  PickupStar,
  FireballImpact
};

void PlaySfx(Sfx sfx);
void SpawnEfx(Efx efx, eng::Vec3 position);

/// Coins and fireballs through the game data handler, with the `where` text of the change.
void IncreaseCoin(int amount, const std::string& where);
void IncreaseFireball(int amount, const std::string& where);

/// The player controller's static events.
void RaiseKillEnemy(eng::Vec3 position);
void RaiseEatStar(eng::Vec3 position);
void RaiseFinishGame();
/// Points for the in-level HUD (the flag's 50s); nothing while the level has no HUD.
void AddHudPoints(int points);

/// The enemy of a collider: the collider registry first, then the collider's own object and its
/// body's object (for enemies created after the registry was filled).
AGroundMonster* EnemyOf(eng::Collider2D* collider);
/// The registered hidden-item tile of a collider, or null.
ItemTile* HiddenItemOf(eng::Collider2D* collider);

/// The player controller owning a collider tagged "Player" (on its object or a parent), or null.
PlayerController* PlayerOf(eng::Collider2D* collider);
/// The level's player controller, or null.
PlayerController* FindPlayer();
eng::GameObject* PlayerObject(PlayerController* player);

void Upgrade(PlayerController* player, bool canShoot);
void TransformGod(PlayerController* player, bool isAds);
void ActiveHand(PlayerController* player, bool active);
void ActiveMagnet(PlayerController* player, bool active);
void SetGroundMovement(PlayerController* player, eng::Vec2 movement);
void KeepingState(PlayerController* player, bool keep);
void Teleport(PlayerController* player, eng::Vec3 position);
void Dead(PlayerController* player);
bool IsGodLike(PlayerController* player);
void Revive(PlayerController* player);

/// Shows a rewarded ad with `where` and calls `onDone` on completion; false when no ad can be shown
/// (then nothing happens, as for a failed ad).
bool ShowRewardedAd(const std::string& where, std::function<void()> onDone);

}  // namespace Links
}  // namespace Tavro
