// The player's life cycle, the movement hand-off, the skin, shots paid per shot, the grab hand and
// magnet, and pipes. Forms, death and triggers have their own files (see PlayerController.h).
#include "game/controller/PlayerController.h"

#include "engine/core/Transform.h"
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
#include "game/data/DesignSheets.h"
#include "game/data/GameDataHandler.h"
#include "game/world/Bullet.h"
#include "game/world/TranportPipe.h"

namespace Tavro {

namespace {
constexpr const char* kTouchControls = "UI/TouchControls";
}  // namespace

void PlayerController::Awake() {
  if (!controller2DHelper) controller2DHelper = GetComponent<Controller2DHelper>();
  if (!body) body = GetComponent<eng::Rigidbody2D>();
  if (!animator) animator = RigAnimator(goShortRig.get());
  _animationUnderWaterHash = eng::Animator::StringToHash("UnderWater");
  _animationHandEquipdHash = eng::Animator::StringToHash("EquipHand");
  // Until a checkpoint is reached a revival happens where the level started the player.
  _revivePosition = transform()->position();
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

void PlayerController::Update() {
  if (transform()->position().y < limitFallingY && !deadCooldown) ForceDead(true);
  StepGodLike();
}

void PlayerController::Move(eng::Vec2 velocity) {
  if (_isGodLike) velocity.x *= powerUpSpeed;
  if (controller2DHelper) controller2DHelper->Move(velocity);
}

eng::Routine PlayerController::SkinRoutine() {
  GameDataHandler* data = GameDataHandler::Instance();
  // Skins are atlas variants of the same frames: the sheet's texture paths name them. The mesh
  // paths have no counterpart for sprite models and are not read.
  if (const SkinSheet* row = SkinSheet::Find(data->GetCurrentUsingSkin())) {
    if (goShortSkin && !row->textureSmallDir.empty())
      goShortSkin->material().SetTexture(eng::Material::kBaseMap, row->textureSmallDir);
    if (goTallSkin && !row->textureBigDir.empty())
      goTallSkin->material().SetTexture(eng::Material::kBaseMap, row->textureBigDir);
  }
  data->ResetSelectedSkin();
  co_await eng::NextFrame{};
}

eng::Material* PlayerController::FirstSkinMaterial() const {
  auto* renderer = GetComponentInChildren<eng::SpriteRenderer>();
  return renderer ? &renderer->material() : nullptr;
}

void PlayerController::SetCameraFollowing(bool follow) {
  if (eng::CameraRig* rig = eng::CameraSystem::ActiveRig()) rig->SetFollowing(follow);
}

bool PlayerController::CanShoot() {
  GameDataHandler* data = GameDataHandler::Instance();
  if (data->IsFireBallForShooting()) {
    data->DecreaseFireball(1, "Shoot");
    return true;
  }
  if (data->IsCoinAvailableForShooting()) {
    data->DecreaseCoin(data->GetCoinForShooting(), "Shoot");
    data->IncreaseShootingCounter();
    return true;
  }
  return false;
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

float PlayerController::FootDepth() const {
  if (controller2DHelper && controller2DHelper->boxCollider) {
    const eng::BoxCollider2D& box = *controller2DHelper->boxCollider;
    return box.size().y * 0.5f - box.offset().y;
  }
  return shortSize.y * 0.5f - shortOffet.y;
}

void PlayerController::KeepingState(bool keep) {
  _keeping = keep;
  if (animator) animator->SetFloat("MoveSpeed", 0.0f);
  if (movingFX) movingFX->SetActive(!keep);
  if (animator) animator->SetEnabled(!keep);
  // Frozen: neither movement runs (a pipe may be entered swimming). Freed: the movement of where the
  // player is now, water or land (the volumes entered or left meanwhile only set the water flag).
  const bool underWater = IsUnderWater();
  if (_groundMovement) _groundMovement->SetEnabled(!keep && !underWater);
  if (_underWaterMovement) _underWaterMovement->SetEnabled(!keep && underWater);
  if (controller2DHelper) controller2DHelper->SetEnabled(!keep);
  // A trip starts from rest and ends at rest: the run before the pipe would otherwise carry the
  // player on from the exit (and off a pipe top) although the buttons were let go meanwhile.
  if (keep) {
    SetGroundMovement({0.0f, 0.0f});
    if (_underWaterMovement) _underWaterMovement->_movement = {0.0f, 0.0f};
  }
}

bool PlayerController::IsUnderWater() const { return animator && animator->GetBool(_animationUnderWaterHash); }

void PlayerController::SetGroundMovement(eng::Vec2 movement) {
  if (_groundMovement) _groundMovement->_movement = movement;
}

}  // namespace Tavro
