// The player: movement hand-off, power levels, blink and colour routines, invincibility, hits, death
// and revival, shooting, equipment and pipes.
#include "game/controller/PlayerController.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/CameraRig.h"
#include "engine/res/Instantiate.h"
#include "engine/res/ObjectPool.h"
#include "engine/res/Resources.h"
#include "engine/tween/Tweens.h"
#include "game/controller/Controller2DHelper.h"
#include "game/controller/GroundMovement.h"
#include "game/controller/HandEquipment.h"
#include "game/controller/InputSystem.h"
#include "game/controller/Magnet.h"
#include "game/controller/UnderWaterMovement.h"
#include "game/ui/hud/GameMenu.h"
#include "game/ui/hud/GodLikeUI.h"
#include "game/ui/hud/PanelManager.h"
#include "game/ui/feedback/AudioWrapper.h"
#include "game/ui/feedback/MaterialLooks.h"
#include "game/world/Bullet.h"
#include "game/world/TranportPipe.h"

namespace Tavro {

namespace {
constexpr int kEnemyLayer = 6;
constexpr int kBlinkLayer = 7;
// Times the mesh is shown during a blink (two waits each).
constexpr int kBlinkShows = 8;
// Invincibility lengths, seconds: a star or gift, and the ad reward.
constexpr float kGodlikeDuration = 25.0f;
constexpr float kGodlikeAdsDuration = 15.0f;
// The death pose moves the body towards the camera over this time.
constexpr float kDeadZ = -2.5f;
constexpr float kDeadZTime = 0.1f;
constexpr const char* kPowerUpPanel = "PowerUp";
constexpr const char* kTouchControls = "UI/TouchControls";

eng::Animator* RigAnimator(eng::GameObject* rig) {
  return rig ? rig->GetComponentInChildren<eng::Animator>(true) : nullptr;
}
}  // namespace

void PlayerController::Awake() {
  if (!controller2DHelper) controller2DHelper = GetComponent<Controller2DHelper>();
  if (!body) body = GetComponent<eng::Rigidbody2D>();
  if (!animator) animator = RigAnimator(goShortRig.get());
  _animationUnderWaterHash = eng::Animator::StringToHash("UnderWater");
  _animationHandEquipdHash = eng::Animator::StringToHash("EquipHand");
  // A level without its own controls gets the standard touch canvas, so keys and pads work too.
  if (!eng::FindObjectOfType<InputSystem>(true)) {
    if (auto controls = eng::Resources::Load<eng::Prefab>(kTouchControls))
      eng::Instantiate(controls);
    else
      eng::Debug::LogWarning("PlayerController: no touch controls (resource " + std::string(kTouchControls) + ")");
  }
  StartCoroutine(SkinRoutine());
}

void PlayerController::Start() {
  _groundMovement = GetComponent<GroundMovement>();
  _underWaterMovement = GetComponent<UnderWaterMovement>();
  if (animator) animator->SetFloat("PowerMultiply", 1.0f);
  if (auto* renderer = GetComponentInChildren<eng::SpriteRenderer>()) _matOwner = renderer;
  eng::Tweens::DelayedCall(1.0f, [this] { MushroomBooster(); }).SetTarget(this);
}

eng::Material* PlayerController::godlikeMaterial() const {
  eng::SpriteRenderer* renderer = _matOwner.get();
  return renderer ? &renderer->material() : nullptr;
}

eng::Material* PlayerController::FirstSkinMaterial() const {
  auto* renderer = GetComponentInChildren<eng::SpriteRenderer>();
  return renderer ? &renderer->material() : nullptr;
}

void PlayerController::SetGodlikeKeyword(bool on) {
  eng::Material* mat = godlikeMaterial();
  if (!mat) return;
  if (on)
    mat->EnableKeyword(kGodLikeKeyword);
  else
    mat->DisableKeyword(kGodLikeKeyword);
}

void PlayerController::SetCameraFollowing(bool follow) {
  if (eng::CameraRig* rig = eng::CameraSystem::ActiveRig()) rig->SetFollowing(follow);
}

void PlayerController::Update() {
  if (transform()->position().y < limitFallingY && !deadCooldown) ForceDead(true);
  if (!_isGodLike) return;
  const float dt = eng::Time::deltaTime();
  _godlikeCounter += dt;
  const float remaining = _godlikeDuration - _godlikeCounter;
  const float whole = std::floor(remaining);
  // The count stops at 0: in the last second before the end the whole part would read -1.
  if (dt > remaining - whole && whole >= 0.0f && _godlikePanel) _godlikePanel->UpdateUI(static_cast<int>(whole));
  if (_godlikeCounter > _godlikeDuration + 1.0f) {
    SetGodlikeKeyword(false);
    if (godlikeFX) godlikeFX->SetActive(false);
    _godlikeCounter = 0.0f;
    _isGodLike = false;
    if (animator) animator->SetFloat("PowerMultiply", 1.0f);
    if (_godlikePanel) _godlikePanel->Close();
  }
}

void PlayerController::Move(eng::Vec2 velocity) {
  if (_isGodLike) velocity.x *= powerUpSpeed;
  if (controller2DHelper) controller2DHelper->Move(velocity);
}

void PlayerController::Upgrade(bool /*canShoot*/) {
  _level = 2;
  OnEatMushRoom.Invoke(transform()->position());
  SwitchModel(true);
  StartCoroutine(BlinkRoutine(false));
}

void PlayerController::SwitchModel(bool levelUp) {
  eng::GameObject* show = levelUp ? goTallRig.get() : goShortRig.get();
  eng::GameObject* hide = levelUp ? goShortRig.get() : goTallRig.get();
  if (show) show->SetActive(true);
  if (controller2DHelper && controller2DHelper->boxCollider) {
    controller2DHelper->boxCollider->SetOffset(levelUp ? tallOffset : shortOffet);
    controller2DHelper->boxCollider->SetSize(levelUp ? tallSize : shortSize);
  }
  const bool underWater = animator && animator->GetBool(_animationUnderWaterHash);
  if (eng::Animator* next = RigAnimator(show)) animator = next;
  if (animator) animator->SetBool(_animationUnderWaterHash, underWater);
  if (hide && hide != show) hide->SetActive(false);

  if (controller2DHelper) controller2DHelper->CalculateDistance();
  if (_groundMovement) _groundMovement->ResetAnimatorHash(animator.get());
  if (_underWaterMovement) _underWaterMovement->ResetAnimatorHash(animator.get());

  if (!_isGodLike) {
    if (animator) animator->SetFloat("PowerMultiply", 1.0f);
    return;
  }
  StopAllCoroutines();
  if (animator) animator->SetFloat("PowerMultiply", powerUpSpeed);
  StartCoroutine(ColorRoutine());
}

eng::Routine PlayerController::BlinkRoutine(bool shortModel) {
  deadCooldown = true;
  eng::Physics2D::IgnoreLayerCollision(kEnemyLayer, kBlinkLayer, true);
  eng::GameObject* mesh = shortModel ? goShortMesh.get() : goTallMesh.get();
  if (mesh) {
    if (auto* renderer = mesh->GetComponentInChildren<eng::SpriteRenderer>(true)) _matOwner = renderer;
    mesh->SetActive(false);
  }
  for (int shown = 1; shown <= kBlinkShows; ++shown) {
    co_await eng::Seconds{kFlashWait};
    if (mesh) mesh->SetActive(true);
    co_await eng::Seconds{kFlashWait};
    if (shown < kBlinkShows && mesh) mesh->SetActive(false);
  }
  deadCooldown = false;
  eng::Physics2D::IgnoreLayerCollision(kEnemyLayer, kBlinkLayer, false);
}

eng::Routine PlayerController::ColorRoutine() {
  co_await eng::NextFrame{};
  SetGodlikeKeyword(true);
  if (godlikeFX) godlikeFX->SetActive(true);
}

void PlayerController::TransformGod(bool isAds) {
  const float d = isAds ? kGodlikeAdsDuration : kGodlikeDuration;
  if (_isGodLike) {
    _godlikeCounter -= d;
    if (_godlikePanel) _godlikePanel->UpdateUI(static_cast<int>(std::floor(_godlikeDuration - _godlikeCounter)));
    return;
  }
  _isGodLike = true;
  if (PanelManager* panels = PanelManager::Instance())
    _godlikePanel = dynamic_cast<GodLikeUI*>(panels->OpenPanel(kPowerUpPanel));
  _godlikeDuration = d;
  if (_godlikePanel) _godlikePanel->UpdateUI(static_cast<int>(d));
  if (animator) animator->SetFloat("PowerMultiply", powerUpSpeed);
  StartCoroutine(ColorRoutine());
}

void PlayerController::Dead() {
  if (deadCooldown) return;
  ActiveHand(false);
  if (_level > 1) {
    _level -= 1;
    if (GameMenu* hud = GameMenu::Instance(); hud && hud->payToShoot) hud->payToShoot->SetActive(true);
    SwitchModel(false);
    StartCoroutine(BlinkRoutine(true));
    return;
  }
  SetCameraFollowing(false);
  _level = 0;
  ActiveMagnet(false);
  if (_groundMovement) _groundMovement->SetEnabled(false);
  if (_underWaterMovement) _underWaterMovement->SetEnabled(false);
  if (body) body->SetVelocity({0, 0});
  if (controller2DHelper && controller2DHelper->boxCollider) controller2DHelper->boxCollider->SetEnabled(false);
  deadCooldown = true;
  if (controller2DHelper) controller2DHelper->SetEnabled(false);
  AudioWrapper::Instance()->PlaySFX(SFX::PlayerDie);
  if (eng::Material* mat = FirstSkinMaterial()) mat->DisableKeyword(kGodLikeKeyword);
  if (godlikeFX) godlikeFX->SetActive(false);
  StartCoroutine(DeadRoutine());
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

void PlayerController::ForceDead(bool falling) {
  SetCameraFollowing(false);
  if (PanelManager* panels = PanelManager::Instance())
    if (auto it = panels->panels.find(kPowerUpPanel); it != panels->panels.end() && it->second)
      it->second->gameObject()->SetActive(false);
  _level = 0;
  ActiveHand(false);
  ActiveMagnet(false);
  _isGodLike = false;
  if (animator) animator->SetFloat("PowerMultiply", 1.0f);
  if (_groundMovement) _groundMovement->SetEnabled(false);
  if (_underWaterMovement) _underWaterMovement->SetEnabled(false);
  if (body) body->SetVelocity({0, 0});
  if (GameMenu* hud = GameMenu::Instance(); hud && hud->payToShoot) hud->payToShoot->SetActive(true);
  if (controller2DHelper && controller2DHelper->boxCollider) controller2DHelper->boxCollider->SetEnabled(false);
  deadCooldown = true;
  if (controller2DHelper) controller2DHelper->SetEnabled(false);
  AudioWrapper::Instance()->PlaySFX(SFX::PlayerDie);
  if (falling)
    OnPlayerDead.Invoke();
  else
    StartCoroutine(DeadRoutine());
  SetGodlikeKeyword(false);
  if (godlikeFX) godlikeFX->SetActive(false);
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

void PlayerController::SpawnBullet() {
  if (!fireball || !spawnBulletPoint) return;
  eng::GameObject* shot =
      eng::ObjectPool::Current().Spawn(fireball, spawnBulletPoint->transform()->position(), eng::Quat::Identity());
  if (!shot) return;
  const bool facingRight = goRotate && goRotate->transform()->localScale().z > 0.0f;
  if (auto* bullet = shot->GetComponent<Bullet>()) bullet->Throw(facingRight);
}

void PlayerController::Punch() {
  if (handEquipment) handEquipment->Punch();
}

void PlayerController::ActiveHand(bool active) {
  if (InputSystem* input = InputSystem::Instance()) {
    input->Active(InputType::Shoot, !active);
    input->Active(InputType::Punch, active);
  }
  if (handEquipment) handEquipment->Active(active);
  if (animator) animator->SetBool(_animationHandEquipdHash, active);
}

void PlayerController::ActiveMagnet(bool active) {
  if (magnet) magnet->gameObject()->SetActive(active);
}

void PlayerController::CheckTransportPipe() {
  InputSystem* input = InputSystem::Instance();
  if (input && input->GetInput(InputType::GoDown) && _standOnPipe) _standOnPipe->Transport(this);
}

void PlayerController::Teleport(eng::Vec3 position) { transform()->SetPosition(position); }

void PlayerController::KeepingState(bool keep) {
  if (animator) animator->SetFloat("MoveSpeed", 0.0f);
  if (movingFX) movingFX->SetActive(!keep);
  if (animator) animator->SetEnabled(!keep);
  if (_groundMovement) _groundMovement->SetEnabled(!keep);
  if (controller2DHelper) controller2DHelper->SetEnabled(!keep);
}

void PlayerController::SetGroundMovement(eng::Vec2 movement) {
  if (_groundMovement) _groundMovement->_movement = movement;
}

}  // namespace Tavro
