// Land and air movement: input ramp, jump, gravity, ground sticking, turning and the land animation.
#include "game/controller/GroundMovement.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "game/Layers.h"
#include "game/controller/Controller2DHelper.h"
#include "game/controller/HandEquipment.h"
#include "game/controller/InputSystem.h"
#include "game/controller/PhysicHelper.h"
#include "game/controller/PlayerController.h"
#include "game/controller/ShootAndPunch.h"
#include "game/ui/feedback/AudioWrapper.h"
#include "game/ui/feedback/EffectSpawner.h"

namespace Tavro {

namespace {
// The jump and landing dust appear this far below the player's position.
constexpr float kDustDrop = 0.15f;
// A landing faster than this (units/s downwards) raises dust.
constexpr float kDustLandingSpeed = -1.0f;
// Input (of the ramped -1..1) above which the player counts as running for the run dust.
constexpr float kRunDustInput = 0.2f;
}  // namespace

// Turns input into a velocity and passes it to PlayerController::Move. Update reads the raycast
// body's flags and sets the vertical speed for jumps, stomp bounces and ceilings; FixedUpdate
// ramps the horizontal input, applies gravity and makes the move. They meet in `_movement`,
// `_isGrounded` and `_jumpedLastFrame`: the grounded state found in Update picks the branch that
// FixedUpdate takes. Awake must find the player first, since both do nothing without it and its
// raycast body.
void GroundMovement::Awake() {
  _playerController = GetComponent<PlayerController>();
  PlayerController* player = _playerController.get();
  if (!player) return;
  _goRotate = player->goRotate;
  _body = player->body;
  _controller2DHelper = player->controller2DHelper;
  _inputAcceleration = player->inputAcceleration;
  _animTranslationSpeed = player->animTranslationSpeed;
  gravity = player->gravity;
  ResetAnimatorHash(player->animator.get());
  if (_animator) _animator->SetBool(_groundedHash, true);
}

void GroundMovement::ResetAnimatorHash(eng::Animator* animator) {
  _animator = animator;
  _moveSpeedHash = eng::Animator::StringToHash("MoveSpeed");
  _groundedHash = eng::Animator::StringToHash("Grounded");
  _verticalMoveHash = eng::Animator::StringToHash("VerticalMove");
  _shootHash = eng::Animator::StringToHash("Shoot");
  _semiGroundedHash = eng::Animator::StringToHash("SemiGrounded");
}

bool GroundMovement::CheckForGrounded() {
  eng::Animator* animator = _animator.get();
  // The previous state comes from the animator when there is one, so after a model switch it is
  // the new animator's value that counts.
  const bool wasGrounded = animator ? animator->GetBool(_groundedHash) : _isGrounded;
  _isGrounded = _controller2DHelper && _controller2DHelper->IsGrounded();
  // The fall speed is still intact here, because FixedUpdate's ground clamp waits for
  // `_isGrounded`: a landing at -10 raises dust, one at -0.5 does not.
  if (_isGrounded && !wasGrounded && _movement.y < kDustLandingSpeed)
    EffectSpawner::Spawn(EFX::Jump, transform()->position() - eng::Vec3(0, kDustDrop, 0));
  if (animator) animator->SetBool(_groundedHash, _isGrounded);
  return _isGrounded;
}

void GroundMovement::SetMoveSpeed(float value) {
  if (_animator) _animator->SetFloat(_moveSpeedHash, value);
}

void GroundMovement::Update() {
  PlayerController* player = _playerController.get();
  InputSystem* input = InputSystem::Instance();
  if (!player || !_controller2DHelper) return;
  const float axis = input ? input->GetAxis01() : 0.0f;

  CheckForGrounded();
  Turning(axis);
  if (_animator) _animator->SetFloat(_verticalMoveHash, _movement.y);

  // Holding the button is enough, so a held button jumps again after landing. `_jumpedLastFrame`
  // blocks a second launch while the grounded flag is still set; an airborne physics step clears
  // it.
  if (_isGrounded && input && input->GetInputHold(InputType::Jump) && !_jumpedLastFrame) {
    _movement.y = jumpSpeed;
    AudioWrapper::Instance()->PlaySFX(SFX::Jump);
    EffectSpawner::Spawn(EFX::Jump, transform()->position() - eng::Vec3(0, kDustDrop, 0));
    _jumpedLastFrame = true;
  }
  if (_controller2DHelper->IsJumpOnEnemy()) {
    _movement.y = jumpSpeed;
    _controller2DHelper->SetIsJumpOnEnemy(false);
  }
  ShootAndPunch(player, input, _animator, _shootHash, _movement.x);
  // Comes after the jump and the bounce so that a ceiling contact overrides both.
  if (_controller2DHelper->IsCeilinged()) _movement.y = 0.0f;
  player->CheckTransportPipe();
  if (input) input->ProcessDone();
}

void GroundMovement::FixedUpdate() {
  PlayerController* player = _playerController.get();
  if (!player || !_controller2DHelper) return;
  InputSystem* input = InputSystem::Instance();
  const float axis = input ? input->GetAxis01() : 0.0f;
  const float step = eng::Time::fixedDeltaTime();

  HorizontalInput(axis, step);
  Turning(axis);
  // The run dust loops while the player runs on the ground; it stops in the air and standing still.
  if (player->movingFX) player->movingFX->SetActive(_isGrounded && std::abs(_movement.x) > kRunDustInput);

  if (_isGrounded) {
    _movement.y -= gravity * step;
    // With the defaults and a 0.02 s step the bound is -35 * 0.02 * 3 = -2.1, so resting speed
    // settles there through -0.7 and -1.4. It limits only the downward side: a jump at 20 leaves
    // as 19.3.
    const float sticking = -gravity * step * groundSticking;
    if (_movement.y < sticking) _movement.y = sticking;
    player->Move({_movement.x * speed, _movement.y});
    return;
  }

  // Releasing the button early makes a lower jump: with the defaults and a 0.02 s step, a rising
  // player loses 2.7 units/s per step instead of 0.7.
  if (!(input && input->GetInputHold(InputType::Jump)) && _movement.y > 0.0f) _movement.y -= jumpSpeedReduction * step;
  const eng::Vec3 p = transform()->position();
  // The airborne probe looks for ground and walls only.
  const eng::RaycastHit2D probe =
      eng::Physics2D::Raycast({p.x, p.y}, eng::Vec2::Down(), semiGroundedRaycast, Layers::kGroundMask);
  PhysicHelper* registry = PhysicHelper::Instance();
  const bool semiGrounded = probe && !(registry && registry->ColliderIsOneWayPlatform(probe.collider));
  if (_animator) _animator->SetBool(_semiGroundedHash, semiGrounded);
  _movement.y -= gravity * step;
  if (_movement.y < limitFallingSpeed) _movement.y = limitFallingSpeed;
  if (_animator) _animator->SetFloat(_verticalMoveHash, _movement.y);
  _jumpedLastFrame = false;
  player->Move({_movement.x * speed * airborneHorizontalSpeedLv, _movement.y});
}

void GroundMovement::HorizontalInput(float axis, float step) {
  const bool wallAhead = _controller2DHelper->IsWallAhead();
  if (axis != 0.0f) {
    // The product stays negative until the ramp crosses zero, so the timer restarts on each step
    // of the slide and really counts from the crossing.
    if (axis * _previousFrameSpeed < 0.0f) countdownTime = 0.0f;
    countdownTime += step;
    // The increment is per physics step, not per second: at 0.02, going from 0 to 1 takes 50
    // steps.
    _movement.x = eng::Mathf::MoveTowards(_movement.x, axis, _inputAcceleration);
    if (countdownTime > fixedTimeRotation && !wallAhead)
      SetMoveSpeed(std::fabs(_movement.x * _animTranslationSpeed));
    else
      SetMoveSpeed(speed);
    _previousFrameSpeed = _movement.x;
  } else {
    _movement.x = eng::Mathf::MoveTowards(_movement.x, 0.0f, _inputAcceleration);
    SetMoveSpeed(std::fabs(_movement.x * _animTranslationSpeed));
  }
  if (wallAhead) _movement.x = 0.0f;
}

void GroundMovement::Turning(float axis) {
  if (axis == 0.0f || !_goRotate) return;
  eng::Transform* t = _goRotate->transform();
  const eng::Vec3 euler = t->localEulerAngles();
  float y = euler.y;
  // The default of 5 clamps to 1, which turns at once; 0.25 would cover a quarter of the remaining
  // angle per call.
  const float blend = eng::Mathf::Clamp(rotateSpeed, 0.0f, 1.0f);
  if (axis > 0.0f) {
    y += (0.01f - y) * blend;
    t->SetLocalEulerAngles({euler.x, y, 0.0f});
    if (t->localScale().z < 0.0f) t->SetLocalScale(_facingRightScale);
  } else {
    // Moves a positive angle to its negative equal so the blend approaches -179.99 directly:
    // 180.01 becomes -179.99 and stays put.
    if (y > 0.0f) y -= 360.0f;
    y += (-179.99f - y) * blend;
    t->SetLocalEulerAngles({euler.x, y, 0.0f});
    if (t->localScale().z > 0.0f) t->SetLocalScale(_facingLeftScale);
  }
}

}  // namespace Tavro
