// The player's trigger volumes, one table from tag to handler, and the level-end routines at the
// flag pole and the castle.
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/Tags.h"
#include "game/controller/Controller2DHelper.h"
#include "game/controller/GroundMovement.h"
#include "game/controller/InputSystem.h"
#include "game/controller/Magnet.h"
#include "game/controller/PlayerController.h"
#include "game/controller/UnderWaterMovement.h"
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
// A checkpoint stands this far above the ground: the revived player's feet come back this far below it.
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
// The animator layer that holds the end-game pose.
constexpr int kEndGameLayer = 2;
}  // namespace

const PlayerController::TriggerRow* PlayerController::TriggerOf(const eng::GameObject* volume) {
  // One row per tag; a volume carries one tag, so at most one row answers.
  static constexpr TriggerRow kTriggers[] = {
      {Tags::kWater, &PlayerController::EnterWater, &PlayerController::ExitWater},
      {Tags::kLavaFireBall, &PlayerController::EnterLava, nullptr},
      {Tags::kCastle, &PlayerController::EnterCastle, nullptr},
      {Tags::kTransportUpPipe, &PlayerController::EnterUpPipe, nullptr},
      {Tags::kTransportDownPipe, &PlayerController::EnterDownPipe, &PlayerController::ExitDownPipe},
      {Tags::kReviveMilestone, &PlayerController::EnterReviveMilestone, nullptr},
      {Tags::kFlag, &PlayerController::EnterFlag, nullptr},
      {Tags::kDeathTrigger, &PlayerController::EnterDeathTrigger, nullptr},
  };
  for (const TriggerRow& row : kTriggers)
    if (volume->CompareTag(row.tag)) return &row;
  return nullptr;
}

void PlayerController::OnTriggerEnter2D(eng::Collider2D* other) {
  if (const TriggerRow* row = TriggerOf(other->gameObject()); row && row->enter) (this->*row->enter)(other);
}

void PlayerController::OnTriggerExit2D(eng::Collider2D* other) {
  if (const TriggerRow* row = TriggerOf(other->gameObject()); row && row->exit) (this->*row->exit)(other);
}

void PlayerController::EnterWater(eng::Collider2D* /*volume*/) {
  if (++_waterVolumes > 1) return;  // already in this body of water
  const eng::Vec3 p = transform()->position();
  if (animator) animator->SetBool(_animationUnderWaterHash, true);
  if (_groundMovement) _groundMovement->SetEnabled(false);
  // During a pipe trip the movement stays off until the trip ends (KeepingState picks it then).
  if (_underWaterMovement && !_keeping) _underWaterMovement->SetEnabled(true);
  if (_groundMovement && _underWaterMovement) {
    _underWaterMovement->_movement = _groundMovement->_movement * kWaterEntryFactor;
    _groundMovement->_movement = {0, 0};
  }
  EffectSpawner::Spawn(EFX::JumpWater, p - eng::Vec3(0, kSplashInDrop, 0));
  if (bubbleBreathing) bubbleBreathing->SetActive(true);
}

void PlayerController::ExitWater(eng::Collider2D* /*volume*/) {
  if (_waterVolumes > 0 && --_waterVolumes > 0) return;  // still in a touching volume
  if (_level > 0) {
    if (_groundMovement && !_keeping) _groundMovement->SetEnabled(true);
    if (_underWaterMovement) _underWaterMovement->SetEnabled(false);
    EffectSpawner::Spawn(EFX::JumpWater, transform()->position() - eng::Vec3(0, kSplashOutDrop, 0));
  }
  if (animator) animator->SetBool(_animationUnderWaterHash, false);
  if (_underWaterMovement) _underWaterMovement->_movement = {0, 0};
  transform()->SetLocalRotation(eng::Quat::Identity());
  if (bubbleBreathing) bubbleBreathing->SetActive(false);
}

void PlayerController::EnterLava(eng::Collider2D* /*volume*/) {
  if (!_isGodLike) Dead();
}

void PlayerController::EnterUpPipe(eng::Collider2D* volume) {
  if (auto* pipe = volume->gameObject()->GetComponentInParent<TranportPipe>()) pipe->Transport(this);
}

void PlayerController::EnterDownPipe(eng::Collider2D* volume) {
  _standOnPipe = volume->gameObject()->GetComponentInParent<TranportPipe>();
  if (InputSystem* input = InputSystem::Instance()) input->Active(InputType::GoDown, true);
}

void PlayerController::ExitDownPipe(eng::Collider2D* /*volume*/) {
  _standOnPipe = nullptr;
  if (InputSystem* input = InputSystem::Instance()) input->Active(InputType::GoDown, false);
}

void PlayerController::EnterReviveMilestone(eng::Collider2D* volume) {
  eng::GameObject* milestoneObject = volume->gameObject();
  if (auto* milestone = milestoneObject->GetComponent<ReviveMilestone>()) milestone->Checkin();
  const eng::Vec3 at = milestoneObject->transform()->position();
  // A revival is always small: put the small collider's bottom (its depth below the origin) on the
  // ground under the checkpoint, not the origin, which would sink the feet into the floor.
  const float footDepth = shortSize.y * 0.5f - shortOffet.y;
  _revivePosition = {at.x, at.y - kReviveDrop + footDepth, 0.0f};
  _canRevive = true;
}

void PlayerController::EnterDeathTrigger(eng::Collider2D* /*volume*/) { ForceDead(false); }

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
  const auto hasEndLayer = [this] {
    return animator && animator->isActiveAndEnabled() && animator->layerCount() > kEndGameLayer;
  };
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
  // Down to the ground first. The land movement carries the fall when it runs; after the pole it is
  // off (the flag routine moved the player itself and stops at the door), so the fall is moved here.
  for (;;) {
    const bool grounded = _groundMovement && _groundMovement->CheckForGrounded();
    if (!grounded && _groundMovement && !_groundMovement->enabled()) {
      Move({0, kCastleFall});
      co_await eng::NextFixedStep{};
      continue;
    }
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
