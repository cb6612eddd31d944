// UnderWaterMovement: the player's movement inside water — slow sinking, swim strokes, walking on the
// bottom, the swimming tilt, and the leap out at an edge. Depends on the raycast body, the input
// system and the player controller.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"

namespace Tavro {

class PlayerController;
class Controller2DHelper;

/// Enabled by the player controller while the player is in a volume tagged "Water". Main thread only.
class UnderWaterMovement : public eng::Component {
 public:
  std::string KindName() const override { return "UnderWaterMovement"; }

  /// Sinking acceleration, units/s^2.
  float waterGravity = 5.0f;
  /// Horizontal speed at full input, units/s.
  float waterHorizontalSpeed = 1.5f;
  /// Upward speed of a swim stroke, units/s (five times that for the leap at an edge).
  float waterVeticalSpeed = 3.0f;
  /// Blend factor of the swimming tilt per physics step.
  float waterRotateSpeed = 0.02f;
  /// Blend factor of a turn while swimming (above 1 acts as 1).
  float waterSwingSpeed = 2.0f;
  /// Bounds the sinking speed on the bottom (the player's `gravity` on activation), units/s^2.
  float gravity = 35.0f;
  eng::Vec3 facingRightScale{1, 1, 1};
  eng::Vec3 facingLeftScale{1, 1, -1};
  eng::Quat underWaterRightDirection{};
  eng::Quat underWaterLeftDirection{};
  eng::Quat savedQuaternion{};
  bool saved = false;

  /// x: input after the ramp (-1..1); y: vertical speed, units/s. The player controller writes it.
  eng::Vec2 _movement{};

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

  void ResetAnimatorHash(eng::Animator* animator);

  bool isGrounded() const { return _isGrounded; }
  bool isSurfaceWater() const { return _isSurfaceWater; }
  bool isEdgeWater() const { return _isEdgeWater; }

 private:
  void SurfaceCheck();
  void Orientation(float axis);
  bool FacingRight() const;

  eng::Ref<eng::GameObject> _goRotate;
  eng::Ref<PlayerController> _playerController;
  float _inputAcceleration = 0.02f;
  float _animTranslationSpeed = 2.0f;
  eng::Ref<eng::Rigidbody2D> _body;
  eng::Ref<Controller2DHelper> _controller2DHelper;
  eng::Ref<eng::Animator> _animator;
  int _moveSpeedHash = 0, _groundedHash = 0, _swimHash = 0, _shootHash = 0;
  bool _isGrounded = false;
  bool _isSurfaceWater = false;
  bool _isEdgeWater = false;
};

}  // namespace Tavro
