// Controller2DHelper: moves the player's body by short ray casts from its collider's edges, stops it at
// walls, floors and ceilings, and settles the game's contact rules (stomps, enemy touches, bricks and
// hidden tiles struck from below, reacting, moving and one-way platforms) on the spot.
// Depends on engine/physics, CharacterRaycastOrigins and PhysicHelper.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/Layers.h"
#include "game/controller/CharacterRaycastOrigins.h"

namespace Tavro {

class PlayerController;
class PhysicHelper;

/// The player's raycast body. `Move` is called once per physics step through PlayerController::Move.
/// Every ray tests `groundedLayerMask` (the player's own layer must not be in it: the rays start
/// inside its collider). Main thread only; a step allocates nothing.
class Controller2DHelper : public eng::Component {
 public:
  std::string KindName() const override { return "Controller2DHelper"; }

  /// Tolerance added to skinWidth when deciding that a ray already touches, world units.
  static constexpr float kSkinWidthFloatFudgeFactor = 0.001f;

  eng::Ref<PlayerController> playerController;
  /// Layers every ray tests (bit mask; ground and walls are layer 3, enemies layer 6).
  int groundedLayerMask = Layers::kGroundMask | Layers::kEnemyMask;
  /// Sets the spacing of the downward and upward rays across the width (three rays are cast).
  std::uint16_t totalHorizontalRay = 3;
  /// Sideways rays per side, spread over the height.
  std::uint16_t totalVerticalRay = 3;
  /// The body's collider; its size and bounds place the rays.
  eng::Ref<eng::BoxCollider2D> boxCollider;
  /// Inset of the ray origins from the collider's faces, world units.
  float skinWidth = 0.03f;

  void Awake() override;

  /// Recomputes the ray spacings from the collider's size and the object's scale.
  void CalculateDistance();
  /// Recomputes the ray origins from the collider's world bounds.
  void UpdateRaycastOrigin();
  /// Moves the body by one physics step of `speed` (world units/s), shortened by what the rays meet.
  void Move(eng::Vec2 speed);
  /// The sideways pass; rewrites delta.x.
  void MoveHorizontal(eng::Vec2& delta);
  /// The downward and upward passes; rewrite delta (moving platforms add their step).
  void Movevertical(eng::Vec2& delta);
  /// Contact rules of the last downward hit.
  void HandleJumpOn();
  /// Contact rules of the last upward hit.
  void HandleCeiling(eng::Vec2 movement);

  bool IsGrounded() const { return _isGrounded; }
  bool IsJumpOnEnemy() const { return _isJumpOnEnemy; }
  /// The land movement consumes the stomp bounce.
  void SetIsJumpOnEnemy(bool value) { _isJumpOnEnemy = value; }
  bool IsCeilinged() const { return _isCeilinged; }
  bool IsWallAhead() const { return _isWallAhead; }

  /// The body found on activation (read-only; the movement never drives it).
  eng::Rigidbody2D* body() const { return _body.get(); }
  const CharacterRaycastOrigins& raycastOrigins() const { return _raycastOrigins; }
  const CharacterCollisionState2D& collisionState() const { return _collisionState; }
  float verticalDistanceBetweenRays() const { return _verticalDistanceBetweenRays; }
  float horizontalDistanceBetweenRays() const { return _horizontalDistanceBetweenRays; }

 private:
  eng::RaycastHit2D Cast(eng::Vec2 origin, eng::Vec2 direction, float length);
  PhysicHelper* Registry();
  bool FacingRight() const;
  bool PlayerIsGodLike() const;
  void KillPlayer();
  /// "Enemy"-tagged object with no enemy registered for the collider nor on the object itself.
  bool IsUnregisteredEnemyObject(const eng::RaycastHit2D& hit) const;

  eng::Ref<eng::Rigidbody2D> _body;
  CharacterRaycastOrigins _raycastOrigins;
  float _verticalDistanceBetweenRays = 0.0f;
  float _horizontalDistanceBetweenRays = 0.0f;
  eng::RaycastHit2D _lastHit;
  CharacterCollisionState2D _collisionState;
  bool _isGrounded = false;
  bool _isJumpOnEnemy = false;
  bool _isCeilinged = false;
  bool _isWallAhead = false;
  bool _caughtHorizontal = false;
  bool _groundedLastFrame = false;
  eng::Ref<PhysicHelper> _registry;
};

}  // namespace Tavro
