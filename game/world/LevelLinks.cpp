// The level world's routes into the player controller, the game data handler, the sound and effect
// services, the HUD and the collider registry.
#include "game/world/LevelLinks.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/controller/PhysicHelper.h"
#include "game/controller/PlayerController.h"
#include "game/ui/hud/GameMenu.h"
#include "game/data/GameDataHandler.h"
#include "game/enemies/AGroundMonster.h"
#include "game/ui/feedback/AudioWrapper.h"
#include "game/ui/feedback/EffectSpawner.h"
#include "game/world/ItemTile.h"

namespace Tavro::Links {

namespace {

// Translates the level world's own sound and effect enums into the game's, and forwards its
// requests to the singletons, static events and scene objects that serve them. The collider
// lookups return a pointer or null, and the player forwarders do nothing on null, so a caller can
// pass the result of PlayerOf or FindPlayer straight on without a test in between. Nothing is
// cached here: targets are resolved again on every call, so no pointer outlives the scene it came
// from.
SFX ToSfx(Sfx sfx) {
  switch (sfx) {
    case Sfx::Tap:
      return SFX::Tap;
    case Sfx::BreakBrick:
      return SFX::BreakBrick;
    case Sfx::EatMushroom:
      return SFX::EatMushroom;
    case Sfx::EatStar:
      return SFX::EatStar;
    case Sfx::KillEnemy:
      return SFX::KillEnemy;
    case Sfx::PullFlag:
      return SFX::PullFlag;
    case Sfx::EatFlower:
      return SFX::EatFlower;
    case Sfx::LevelComplete:
      return SFX::LevelComplete;
    case Sfx::CanonFire:
      return SFX::CanonFire;
  }
  // Reached only by a value without a case above, so a newly added Sfx plays the tap sound until
  // it gets its own case.
  return SFX::Tap;
}

EFX ToEfx(Efx efx) {
  switch (efx) {
    case Efx::JumpOnEnemyHead:
      return EFX::JumpOnEnemyHead;
    case Efx::BoxImpact:
      return EFX::BoxImpact;
    case Efx::BreakBrick:
      return EFX::BreakBrick;
    case Efx::PickupCoin:
      return EFX::PickupCoin;
    case Efx::EatMushRoom:
      return EFX::EatMushRoom;
    case Efx::EatFlower:
      return EFX::EatFlower;
    case Efx::EatGodlike:
      return EFX::EatGodlike;
    case Efx::PickUpHand:
      return EFX::PickUpHand;
    case Efx::EatMagnet:
      return EFX::EatMagnet;
    case Efx::PickupStar:
      return EFX::PickupStar;
    case Efx::FireballImpact:
      return EFX::FireballImpact;
  }
  // The same fallback for effects: an Efx without a case shows the box impact.
  return EFX::BoxImpact;
}

}  // namespace

void PlaySfx(Sfx sfx) { AudioWrapper::Instance()->PlaySFX(ToSfx(sfx)); }

void SpawnEfx(Efx efx, eng::Vec3 position) { EffectSpawner::Spawn(ToEfx(efx), position); }

void IncreaseCoin(int amount, const std::string& where) { GameDataHandler::Instance()->IncreaseCoin(amount, where); }

void IncreaseFireball(int amount, const std::string& where) {
  GameDataHandler::Instance()->IncreaseFireball(amount, where);
}

// These three events are static members of PlayerController, so raising them needs no player in
// the scene.
void RaiseKillEnemy(eng::Vec3 position) { PlayerController::OnKillEnemy.Invoke(position); }
void RaiseEatStar(eng::Vec3 position) { PlayerController::OnEatStar.Invoke(position); }
void RaiseFinishGame() { PlayerController::OnFinishGame.Invoke(); }

void AddHudPoints(int points) {
  if (auto* hud = eng::FindObjectOfType<GameMenu>()) hud->UpdatePoint(points);
}

AGroundMonster* EnemyOf(eng::Collider2D* collider) {
  if (!collider) return nullptr;
  AGroundMonster* monster = nullptr;
  // HasInstance is asked first so that Instance is not called while there is no registry. The
  // found monster is tested as well as the result, so a null entry falls through to the component
  // lookups below.
  if (PhysicHelper::HasInstance() && PhysicHelper::Instance()->TryGetEnemy(collider, monster) && monster)
    return monster;
  // Enemies created after the registry was filled: their own object, then their body's.
  if (auto* own = collider->GetComponent<AGroundMonster>()) return own;
  // Covers a collider on a child object whose monster component sits on the object that carries
  // the rigidbody.
  if (auto* body = collider->attachedRigidbody()) return body->GetComponent<AGroundMonster>();
  return nullptr;
}

// Unlike EnemyOf, a registry that exists has the last word: a collider it does not list gives null
// even if its object carries an ItemTile. The component lookup at the end serves only a scene
// without a registry.
ItemTile* HiddenItemOf(eng::Collider2D* collider) {
  if (!collider) return nullptr;
  if (PhysicHelper::HasInstance()) {
    PhysicHelper* registry = PhysicHelper::Instance();
    if (registry->ColliderHasHiddenItem(collider)) return registry->GetHiddenItem(collider);
    return nullptr;
  }
  return collider->GetComponent<ItemTile>();
}

// Follows the same two steps as TouchingPlayer, tag first and then the parents, so a change to one
// rule belongs in the other too.
PlayerController* PlayerOf(eng::Collider2D* collider) {
  if (!collider || !collider->CompareTag("Player")) return nullptr;
  return collider->GetComponentInParent<PlayerController>();
}

PlayerController* FindPlayer() { return eng::FindObjectOfType<PlayerController>(); }

eng::GameObject* PlayerObject(PlayerController* player) { return player ? player->gameObject() : nullptr; }

void Upgrade(PlayerController* player, bool canShoot) {
  if (player) player->Upgrade(canShoot);
}
void TransformGod(PlayerController* player, bool isAds) {
  if (player) player->TransformGod(isAds);
}
void ActiveHand(PlayerController* player, bool active) {
  if (player) player->ActiveHand(active);
}
void ActiveMagnet(PlayerController* player, bool active) {
  if (player) player->ActiveMagnet(active);
}
void SetGroundMovement(PlayerController* player, eng::Vec2 movement) {
  if (player) player->SetGroundMovement(movement);
}
void KeepingState(PlayerController* player, bool keep) {
  if (player) player->KeepingState(keep);
}
void Teleport(PlayerController* player, eng::Vec3 position) {
  if (player) player->Teleport(position);
}
void Dead(PlayerController* player) {
  if (player) player->Dead();
}
// No player counts as not godlike; a caller that must tell the two apart has to test the pointer
// itself.
bool IsGodLike(PlayerController* player) { return player && player->IsGodLike(); }
void Revive(PlayerController* player) {
  if (player) player->Revive();
}

bool ShowRewardedAd(const std::string& /*where*/, std::function<void()> /*onDone*/) {
  // The ads arrive with a later issue; until then a rewarded ad cannot be shown, which the callers
  // treat like a failed ad.
  return false;
}

}  // namespace Tavro::Links
