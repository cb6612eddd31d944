// Rigidbody2D: a 2D physics body on a GameObject; colliders on the object and its children attach to it.
// Depends on core Component/Transform and PhysicsTypes; the Box2D body lives in PhysicsSystem.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

class b2Body;

namespace eng {

class Collider2D;
class PhysicsSystem;

/// A body in the 2D simulation. Its position and rotation are the object's transform projected on the
/// playing plane (x, y and the rotation about z); moving the transform teleports the body, and after
/// each fixed step the simulation writes moved bodies back to the transform. Every setting can be
/// changed at any time, also before the component is enabled. Main thread only; never call from a
/// Box2D callback (the engine runs none of your code inside one).
class Rigidbody2D final : public Component {
 public:
  Rigidbody2D() = default;
  ~Rigidbody2D() override;
  std::string KindName() const override { return "Rigidbody2D"; }

  /// Dynamic (default), Kinematic or Static.
  RigidbodyType2D bodyType() const { return _bodyType; }
  void SetBodyType(RigidbodyType2D type);
  /// Shortcut: kinematic (true) or dynamic (false).
  bool isKinematic() const { return _bodyType == RigidbodyType2D::Kinematic; }
  void SetIsKinematic(bool kinematic) {
    SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
  }

  /// Multiplier of the world's gravity for this body (default 1; 0 floats).
  float gravityScale() const { return _gravityScale; }
  void SetGravityScale(float scale);

  /// Linear velocity, world units/s.
  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  /// Angular velocity, degrees/s, counter-clockwise positive (always 0 while rotation is frozen).
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  /// Out of the simulation (false): the body and all its colliders take part in nothing (no contacts,
  /// no triggers, not found by queries); current overlaps end with exit callbacks.
  bool simulated() const { return _simulated; }
  void SetSimulated(bool simulated);

  /// Mass in kilograms (default 1), independent of the colliders' sizes. Values <= 0 become 0.0001.
  float mass() const { return _mass; }
  void SetMass(float mass);

  /// Keeps the body from rotating (contacts then never turn it).
  bool freezeRotation() const { return _freezeRotation; }
  void SetFreezeRotation(bool freeze);

  /// The body's position on the plane, world units (the transform's, when it was moved since the
  /// last step).
  Vec2 position() const;
  /// The body's rotation about z, degrees.
  float rotation() const;

  /// Moves the body to `position` during the next fixed step, sweeping through what lies between
  /// (kinematic bodies push dynamic ones on the way and arrive exactly; dynamic bodies may be stopped).
  void MovePosition(Vec2 position);
  /// Applies a force (N) over the next step, or an impulse (N*s) at once, at the centre of mass.
  /// Only dynamic, simulated bodies react.
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  /// Puts the body to sleep (it wakes on contact or when changed).
  void Sleep();
  void WakeUp();
  bool IsAwake() const;
  bool IsSleeping() const { return !IsAwake(); }

  /// The colliders currently attached to this body (on its object or on children without a nearer
  /// body). Updated by the physics system before each step and query.
  const std::vector<Collider2D*>& attachedColliders() const { return _colliders; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsSystem;
  friend class Collider2D;

  RigidbodyType2D _bodyType = RigidbodyType2D::Dynamic;
  float _gravityScale = 1.0f;
  Vec2 _velocity{};
  float _angularVelocity = 0.0f;  // degrees/s
  bool _simulated = true;
  float _mass = 1.0f;
  bool _freezeRotation = false;
  bool _wantAwake = true;

  // ---- state owned by PhysicsSystem ----
  PhysicsSystem* _system = nullptr;
  b2Body* _body = nullptr;
  std::vector<Collider2D*> _colliders;
  std::uint64_t _syncedVersion = 0;
  float _syncedX = 0, _syncedY = 0, _syncedAngle = 0;  // b2 state after the last sync/write-back
  bool _movePending = false;
  Vec2 _moveTarget{};
  float _keptVx = 0, _keptVy = 0;  // velocity to restore after a MovePosition step
  std::size_t _index = 0;
  bool _moved = false;  // listed in the system's moved bodies
};

}  // namespace eng
