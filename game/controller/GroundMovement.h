// GroundMovement: the player's movement on land and in the air — input ramp, jump with a variable
// height, gravity, ground sticking, terminal fall speed, turning, land animation parameters, shooting
// and punching. Depends on the raycast body, the input system and the player controller.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"

namespace Tavro {

class PlayerController;
class Controller2DHelper;

/// Enabled while the player is on land and alive. Every frame: grounded check, jump, stomp bounce,
/// shoot, punch, pipe check, end of the frame's clicks. Every physics step: input ramp, turning,
/// gravity and the call of PlayerController::Move. Main thread only.
class GroundMovement : public eng::Component {
 public:
  std::string KindName() const override { return "GroundMovement"; }

  /// Downward acceleration, units/s^2 (the player's `gravity` on activation).
  float gravity = 35.0f;
  /// Horizontal speed at full input, units/s.
  float speed = 1.0f;
  /// Turning blend factor, clamped to 0..1 on use.
  float rotateSpeed = 5.0f;
  /// Upward speed of a jump or a stomp bounce, units/s.
  float jumpSpeed = 20.0f;
  /// Extra deceleration while rising with the jump button released, units/s^2.
  float jumpSpeedReduction = 100.0f;
  /// Bound of the downward speed on the ground, in steps' worth of gravity.
  float groundSticking = 3.0f;
  /// Terminal fall speed, units/s (negative).
  float limitFallingSpeed = -50.0f;
  /// Factor on horizontal speed in the air.
  float airborneHorizontalSpeedLv = 0.6f;
  /// Length of the airborne ground probe, world units.
  float semiGroundedRaycast = 1.5f;
  /// Seconds after a reversal during which the run animation speed is held at `speed`.
  float fixedTimeRotation = 0.5f;
  /// Seconds since the current direction of input began.
  float countdownTime = 0.0f;

  /// x: input after the ramp (-1..1); y: vertical speed, units/s. The player controller writes it.
  eng::Vec2 _movement{};

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

  /// Takes a new animator (after a model switch) and recomputes the parameter ids.
  void ResetAnimatorHash(eng::Animator* animator);
  /// Reads the raycast body's grounded flag, spawns the landing dust, sets "Grounded".
  bool CheckForGrounded();

  bool isGrounded() const { return _isGrounded; }
  eng::Animator* currentAnimator() const { return _animator.get(); }

 private:
  void Turning(float axis);
  void HorizontalInput(float axis, float step);
  void SetMoveSpeed(float value);

  eng::Ref<PlayerController> _playerController;
  eng::Ref<eng::GameObject> _goRotate;
  float _inputAcceleration = 0.02f;
  float _animTranslationSpeed = 2.0f;
  eng::Ref<eng::Rigidbody2D> _body;
  eng::Ref<Controller2DHelper> _controller2DHelper;
  eng::Ref<eng::Animator> _animator;
  eng::Vec3 _facingRightScale{1, 1, 1};
  eng::Vec3 _facingLeftScale{1, 1, -1};
  int _moveSpeedHash = 0, _groundedHash = 0, _verticalMoveHash = 0, _shootHash = 0, _semiGroundedHash = 0;
  bool _isGrounded = false;
  float _previousFrameSpeed = 0.0f;
  bool _jumpedLastFrame = false;
};

}  // namespace Tavro
