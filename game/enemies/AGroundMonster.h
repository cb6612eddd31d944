// AGroundMonster: the shared life cycle of every enemy: walking direction, the wall and ledge probes,
// turning, the two deaths and the kill reward. Depends on engine core, physics and anim.
//
// Where a new enemy goes: one header and source in game/enemies/ named after the kind, registered
// in EnemiesModule.cpp, with a prefab and a row in docs/level-objects.md. A kind that walks the
// ground derives from MovingOnGroundMonster (or ShellMonster for a shell); any other kind (a plant,
// a flyer, a projectile) derives from AGroundMonster directly. Bosses go in game/enemies/bosses/ and
// derive from AGroundMonster directly: nothing here walks by itself. The shape of a kind: its tuning
// values set in its constructor, overrides that call the base version for the shared part, and a
// small `enum class` of its states with one switch per step (ShellMonster is the example).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/Layers.h"
#include "game/enemies/Direction.h"

namespace eng {
class Animator;
class BoxCollider2D;
class Collider2D;
class Rigidbody2D;
}  // namespace eng

namespace Tavro {

/// Base of every enemy. Set-up runs on first activation (`Awake`; kinds that extend it call it
/// first). Deaths are guarded by `_isDead`, so the kill reward is paid once. It holds what every
/// kind uses: the fields, the probes and `Flip` (walkers and flyers turn with them), the deaths and
/// the removal; the per-frame movement belongs to the kinds. Main thread only.
class AGroundMonster : public eng::Component {
 public:
  /// Landing on top kills the enemy (`DeadByJumpOn`); when false, landing on it hurts the player.
  bool canBeKillWhenJumpOn = false;
  /// Units/s of the flyer, tracer and bosses; walkers move at one unit per second.
  float movementSpeed = 3.0f;
  Direction startDirection = Direction::Right;
  /// Layers that count as a wall for the forward probe (mask; the ground's by default).
  int wallLayer = Layers::kGroundMask;
  /// Layers that count as ground for the ledge probe; also picks the plain walker's stomp death.
  int groundLayer = Layers::kGroundMask;
  /// Length of the forward wall probe, world units.
  float raycastLenght = 0.2f;
  /// Seconds from death to removal of the enemy's object.
  float disappearTimeWhenDead = 3.0f;
  eng::Ref<eng::Animator> animator;

  void Awake() override;
  /// Death by being landed on (`player` is the player's collider, or null). The base pays the reward.
  virtual void DeadByJumpOn(eng::Collider2D* player);
  /// Death by being shot or struck: flips upside down, falls out of the level, reward paid.
  virtual void DeadByBullet();
  /// Whether a sideways contact with the player kills the player.
  bool CanKillPlayer() const { return _canKillPlayer; }
  /// True when a wall is within `raycastLenght` ahead or the ground ends ahead.
  bool IsWallOrNonGroundAhead() const;
  /// Reverses the walking direction and the facing.
  void Flip();
  /// Waits `disappearTimeWhenDead` seconds, then destroys the enemy's object.
  eng::Routine CoDisable();

  /// The enemy of a collider: the collider registry first, then the collider's own object and its
  /// body's object (enemies made after the registry was filled); null for any other collider.
  static AGroundMonster* FromCollider(eng::Collider2D* collider);

  bool IsDead() const { return _isDead; }
  bool AllowMove() const { return _allowMove; }
  eng::Vec2 MoveDirection() const { return _moveDirection; }
  eng::BoxCollider2D* BoxCollider() const { return _boxCollider; }
  eng::Rigidbody2D* Body() const { return _rigidbody; }

 protected:
  /// Pays the kill reward raised one unit above the body (sound, effect, OnKillEnemy); false when
  /// the enemy was already dead.
  bool PayJumpReward();
  /// The animator's float "Move" (walk animation speed).
  void SetMoveAnimation(float value);

  eng::Vec2 _moveDirection{1.0f, 0.0f};
  eng::BoxCollider2D* _boxCollider = nullptr;
  eng::Rigidbody2D* _rigidbody = nullptr;
  bool _allowMove = true;
  bool _canKillPlayer = true;
  bool _isDead = false;
  eng::Vec2 _right{1.0f, 0.0f};
  eng::Vec3 _deadScale{1.0f, 0.02f, 1.0f};
  eng::Vec3 _facingLeftScale{1.0f, 1.0f, -1.0f};
  eng::Vec3 _facingRightScale{1.0f, 1.0f, 1.0f};
  int ro_AnimationMoveHash = 0;
};

}  // namespace Tavro
