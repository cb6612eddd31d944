// The player's hits, death and revival. A hit while tall shrinks the player; a hit while small, a
// forced death and a fall out of the level share one death body (Die).
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/tween/Tweens.h"
#include "game/controller/Controller2DHelper.h"
#include "game/controller/GroundMovement.h"
#include "game/controller/InputSystem.h"
#include "game/controller/PlayerController.h"
#include "game/controller/UnderWaterMovement.h"
#include "game/ui/feedback/AudioWrapper.h"
#include "game/ui/feedback/MaterialLooks.h"
#include "game/ui/hud/GameMenu.h"
#include "game/ui/hud/PanelManager.h"

namespace Tavro {

namespace {
// The death pose moves the body towards the camera over this time.
constexpr float kDeadZ = -2.5f;
constexpr float kDeadZTime = 0.1f;
}  // namespace

void PlayerController::Dead() {
  if (deadCooldown) return;
  ActiveHand(false);
  if (_level > 1) {
    _level -= 1;
    ShowPayToShoot();
    SwitchModel(false);
    StartCoroutine(BlinkRoutine(true));
    return;
  }
  Die(DeathCause::Hit);
}

void PlayerController::ForceDead(bool falling) { Die(falling ? DeathCause::Fall : DeathCause::Forced); }

void PlayerController::Die(DeathCause cause) {
  // A hit has dropped the hand already (Dead does so before deciding); a forced death also ends
  // invincibility, its panel and its speed.
  const bool forced = cause != DeathCause::Hit;
  SetCameraFollowing(false);
  if (forced) HidePowerUpPanel();
  _level = 0;
  if (forced) ActiveHand(false);
  ActiveMagnet(false);
  if (forced) {
    _isGodLike = false;
    _godlikeCounter = 0.0f;
    if (animator) animator->SetFloat("PowerMultiply", 1.0f);
  }
  if (_groundMovement) _groundMovement->SetEnabled(false);
  if (_underWaterMovement) _underWaterMovement->SetEnabled(false);
  if (body) body->SetVelocity({0, 0});
  if (forced) ShowPayToShoot();
  if (controller2DHelper && controller2DHelper->boxCollider) controller2DHelper->boxCollider->SetEnabled(false);
  deadCooldown = true;
  if (controller2DHelper) controller2DHelper->SetEnabled(false);
  AudioWrapper::Instance()->PlaySFX(SFX::PlayerDie);
  if (cause == DeathCause::Hit) {
    if (eng::Material* mat = FirstSkinMaterial()) mat->DisableKeyword(kGodLikeKeyword);
    if (godlikeFX) godlikeFX->SetActive(false);
    StartCoroutine(DeadRoutine());
    return;
  }
  // A fall has no pose to show: the level hears of the death at once.
  if (cause == DeathCause::Fall)
    OnPlayerDead.Invoke();
  else
    StartCoroutine(DeadRoutine());
  SetGodlikeKeyword(false);
  if (godlikeFX) godlikeFX->SetActive(false);
}

eng::Routine PlayerController::DeadRoutine() {
  if (body) {
    body->SetBodyType(eng::RigidbodyType2D::Kinematic);
    body->SetGravityScale(0.0f);
  }
  if (animator) animator->SetTrigger("DeadLock");
  eng::Tweens::MoveZ(transform(), kDeadZ, kDeadZTime);
  co_await eng::Seconds{1.0f};
  if (animator) animator->SetTrigger("DeadFall");
  co_await eng::Seconds{2.0f};
  if (animator) animator->SetEnabled(false);
  OnPlayerDead.Invoke();
}

void PlayerController::HidePowerUpPanel() {
  PanelManager* panels = PanelManager::Instance();
  if (!panels) return;
  if (auto it = panels->panels.find(kPowerUpPanel); it != panels->panels.end() && it->second)
    it->second->gameObject()->SetActive(false);
}

void PlayerController::ShowPayToShoot() {
  if (GameMenu* hud = GameMenu::Instance(); hud && hud->payToShoot) hud->payToShoot->SetActive(true);
}

void PlayerController::Revive() {
  if (InputSystem* input = InputSystem::Instance()) input->RealeaseAll();
  transform()->SetPosition(_revivePosition);
  if (animator) {
    animator->SetEnabled(true);
    if (animator->layerCount() > 2 && animator->GetCurrentAnimatorStateInfo(2).name == "Dead Fall")
      animator->SetTrigger("Revive");
  }
  _level = 1;
  SwitchModel(false);
  SetGodlikeKeyword(false);
  if (godlikeFX) godlikeFX->SetActive(false);
  StartCoroutine(BlinkRoutine(true));
  // The revived player starts at rest: the run or fall it died in is not carried over.
  if (_groundMovement) _groundMovement->_movement = {};
  if (_underWaterMovement) _underWaterMovement->_movement = {};
  const bool underWater = animator && animator->GetBool(_animationUnderWaterHash);
  if (underWater) {
    if (_underWaterMovement) _underWaterMovement->SetEnabled(true);
  } else if (_groundMovement) {
    _groundMovement->SetEnabled(true);
  }
  if (controller2DHelper && controller2DHelper->boxCollider) controller2DHelper->boxCollider->SetEnabled(true);
  deadCooldown = true;
  if (controller2DHelper) controller2DHelper->SetEnabled(true);
  _endGame = false;
  SetCameraFollowing(true);
}

}  // namespace Tavro
