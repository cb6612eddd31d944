// The player's trigger volumes by tag, and the level-end routines at the flag pole and the castle.
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/controller/Controller2DHelper.h"
#include "game/controller/GroundMovement.h"
#include "game/controller/InputSystem.h"
#include "game/controller/Magnet.h"
#include "game/controller/PlayerController.h"
#include "game/controller/UnderWaterMovement.h"
#include "game/ui/hud/PanelManager.h"
#include "game/ui/feedback/AudioWrapper.h"
#include "game/ui/feedback/EffectSpawner.h"
#include "game/world/Castle.h"
#include "game/world/Flag.h"
#include "game/world/ReviveMilestone.h"
#include "game/world/TranportPipe.h"

namespace Tavro {

namespace {
// Entering water keeps a fifth of the land movement.
constexpr float kWaterEntryFactor = 0.2f;
constexpr float kSplashInDrop = 0.3f;
constexpr float kSplashOutDrop = 0.5f;
// Revival happens this far below the checkpoint's volume.
constexpr float kReviveDrop = 1.0f;
// The flag routine: the slide down the pole and the walk along the ground, units/s.
constexpr float kPoleSlideSpeed = -6.0f;
constexpr float kWalkSink = -0.1f;
// The castle routine: falling speed until grounded, the walk-in steps and their displacement.
constexpr float kCastleFall = -5.0f;
constexpr int kWalkInSteps = 80;
constexpr float kWalkInTurn = 0.05f;
constexpr float kWalkInAnim = 0.1f;
const eng::Vec3 kWalkInStep{0.009f, 0.0f, 0.04f};
constexpr const char* kPowerUpPanel = "PowerUp";
constexpr int kEndGameLayer = 2;

void HidePowerUpPanel() {
  PanelManager* panels = PanelManager::Instance();
  if (!panels) return;
  if (auto it = panels->panels.find(kPowerUpPanel); it != panels->panels.end() && it->second)
    it->second->gameObject()->SetActive(false);
}
}  // namespace

void PlayerController::OnTriggerEnter2D(eng::Collider2D* other) {
  eng::GameObject* volume = other->gameObject();
  const eng::Vec3 p = transform()->position();
  if (volume->CompareTag("Water")) {
    if (animator) animator->SetBool(_animationUnderWaterHash, true);
    if (_groundMovement) _groundMovement->SetEnabled(false);
    if (_underWaterMovement) _underWaterMovement->SetEnabled(true);
    if (_groundMovement && _underWaterMovement) {
      _underWaterMovement->_movement = _groundMovement->_movement * kWaterEntryFactor;
      _groundMovement->_movement = {0, 0};
    }
    EffectSpawner::Spawn(EFX::JumpWater, p - eng::Vec3(0, kSplashInDrop, 0));
    if (bubbleBreathing) bubbleBreathing->SetActive(true);
  }
  if (volume->CompareTag("LavaFireBall") && !_isGodLike) Dead();
  if (volume->CompareTag("Castle")) EnterCastle(other);
  if (volume->CompareTag("TransportUpPipe"))
    if (auto* pipe = volume->GetComponentInParent<TranportPipe>()) pipe->Transport(this);
  if (volume->CompareTag("TransportDownPipe")) {
    _standOnPipe = volume->GetComponentInParent<TranportPipe>();
    if (InputSystem* input = InputSystem::Instance()) input->Active(InputType::GoDown, true);
  }
  if (volume->CompareTag("ReviveMilestone")) {
    if (auto* milestone = volume->GetComponent<ReviveMilestone>()) milestone->Checkin();
    const eng::Vec3 at = volume->transform()->position();
    _revivePosition = {at.x, at.y - kReviveDrop, 0.0f};
    _canRevive = true;
  }
  if (volume->CompareTag("Flag")) EnterFlag(other);
  if (volume->CompareTag("DeathTrigger")) ForceDead(false);
}

void PlayerController::OnTriggerExit2D(eng::Collider2D* other) {
  eng::GameObject* volume = other->gameObject();
  if (volume->CompareTag("Water")) {
    if (_level > 0) {
      if (_groundMovement) _groundMovement->SetEnabled(true);
      if (_underWaterMovement) _underWaterMovement->SetEnabled(false);
      EffectSpawner::Spawn(EFX::JumpWater, transform()->position() - eng::Vec3(0, kSplashOutDrop, 0));
    }
    if (animator) animator->SetBool(_animationUnderWaterHash, false);
    if (_underWaterMovement) _underWaterMovement->_movement = {0, 0};
    transform()->SetLocalRotation(eng::Quat::Identity());
    if (bubbleBreathing) bubbleBreathing->SetActive(false);
  }
  if (volume->CompareTag("TransportDownPipe")) {
    _standOnPipe = nullptr;
    if (InputSystem* input = InputSystem::Instance()) input->Active(InputType::GoDown, false);
  }
}

void PlayerController::EnterFlag(eng::Collider2D* volume) {
  Flag* flag = volume->gameObject()->GetComponentInParent<Flag>();
  if (!flag) return;
  if (animator) animator->SetBool("Finish", true);
  if (_groundMovement) _groundMovement->SetEnabled(false);
  if (goRotate) {
    goRotate->transform()->SetLocalRotation(eng::Quat::Identity());
    goRotate->transform()->SetLocalScale({1, 1, 1});
  }
  ActiveHand(false);
  const eng::Vec3 p = transform()->position();
  const eng::Vec3 low = flag->minPoint ? flag->minPoint->position() : p;
  transform()->SetPosition({low.x, std::max(p.y, low.y), p.z});
  if (animator) animator->SetBool("Grounded", false);
  StartCoroutine(FlagRoutine(flag));
}

eng::Routine PlayerController::FlagRoutine(eng::Ref<Flag> flag) {
  if (magnet && magnet->transform()->childCount() > 0) magnet->transform()->GetChild(0)->gameObject()->SetActive(false);
  HidePowerUpPanel();
  SetGodlikeKeyword(false);
  if (godlikeFX) godlikeFX->SetActive(false);
  AudioWrapper::Instance()->PlaySFX(SFX::PullFlag);
  _isGodLike = false;

  // Without the end-game layer there is no pose to wait for.
  const auto hasEndLayer = [this] { return animator && animator->isActiveAndEnabled() && animator->layerCount() > kEndGameLayer; };
  while (hasEndLayer() && animator->GetCurrentAnimatorStateInfo(kEndGameLayer).name != "EndGame") {
    Move({0, 0});
    co_await eng::NextFrame{};
  }
  if (flag) flag->Rotate();
  for (float t = 0.0f; hasEndLayer() && t < 0.9f;) {
    const float n = animator->GetCurrentAnimatorStateInfo(kEndGameLayer).normalizedTime;
    t = n - std::floor(n);
    co_await eng::NextFrame{};
    Move({0, 0});
  }
  if (animator) animator->SetBool("Finish", false);

  const float step = eng::Time::fixedDeltaTime();
  for (;;) {
    if (_endGame) {
      AudioWrapper::Instance()->PlaySFX(SFX::LevelComplete);
      co_return;
    }
    const bool grounded = _groundMovement && _groundMovement->CheckForGrounded();
    if (animator) animator->SetBool("Grounded", grounded);
    if (movingFX) movingFX->SetActive(grounded);
    if (grounded) {
      if (flag) flag->EndPullFlag(step);
      Move({_groundMovement->speed, kWalkSink});
    } else {
      Move({0, kPoleSlideSpeed});
      if (flag) flag->PullFlag(step);
    }
    co_await eng::NextFixedStep{};
  }
}

void PlayerController::EnterCastle(eng::Collider2D* volume) {
  if (auto* castle = volume->gameObject()->GetComponentInParent<Castle>()) castle->OpenDoor();
  StartCoroutine(CastleRoutine());
  EndGame();
}

void PlayerController::EndGame() {
  _endGame = true;
  if (animator) animator->SetBool("ReachCastle", true);
  StartCoroutine(FinishRoutine());
}

eng::Routine PlayerController::FinishRoutine() {
  co_await eng::Seconds{0.5f};
  OnFinishGame.Invoke();
}

eng::Routine PlayerController::CastleRoutine() {
  HidePowerUpPanel();
  SetGodlikeKeyword(false);
  for (;;) {
    const bool grounded = _groundMovement && _groundMovement->CheckForGrounded();
    if (!grounded && _groundMovement) _groundMovement->_movement = {0, kCastleFall};
    co_await eng::NextFrame{};
    if (grounded || !_groundMovement) break;
  }
  const eng::Quat target = eng::Quat::Euler(0, -90.0f, 0);
  if (_groundMovement) _groundMovement->SetEnabled(false);
  Move({0, 0});
  if (goRotate) {
    goRotate->transform()->SetLocalRotation(eng::Quat::Identity());
    goRotate->transform()->SetLocalScale({1, 1, 1});
  }
  for (int i = 0; i < kWalkInSteps; ++i) {
    transform()->SetRotation(eng::Quat::Lerp(transform()->rotation(), target, static_cast<float>(i) * kWalkInTurn));
    if (animator) animator->SetFloat("MoveSpeed", static_cast<float>(i) * kWalkInAnim);
    transform()->Translate(kWalkInStep);
    co_await eng::NextFixedStep{};
  }
  co_await eng::Seconds{0.8f};
  gameObject()->SetActive(false);
}

}  // namespace Tavro
