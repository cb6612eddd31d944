// PhysicsTypes: the small records that 2D physics hands to game code (hits, contacts, collisions,
// bounds) and the body and force enumerations. Depends on core Math only.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Collider2D;
class Rigidbody2D;
class Transform;
class GameObject;

/// How a body moves. Dynamic: by gravity, forces and contacts; Kinematic: only by its velocity or by
/// setting its transform (pushes dynamic bodies, is never pushed); Static: does not move by itself.
enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

/// How AddForce applies its vector: Force in newtons over the next step, Impulse at once (N*s).
enum class ForceMode2D { Force = 0, Impulse = 1 };

/// An axis-aligned box in world units (x right, y up; z is copied from the transform, extent 0).
struct Bounds {
  Vec3 center{};
  /// Half the size on each axis.
  Vec3 extents{};
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
  /// True when the point lies inside or on the border (x and y only).
  bool Contains(Vec2 p) const {
    return p.x >= center.x - extents.x && p.x <= center.x + extents.x && p.y >= center.y - extents.y &&
           p.y <= center.y + extents.y;
  }
};

/// The result of a ray or circle cast. Converts to false when nothing was hit. The pointers stay valid
/// until the end of the frame (destruction is deferred); do not keep them across frames.
struct RaycastHit2D {
  /// Where the ray met the collider's surface, world units (the origin for a start-inside hit).
  Vec2 point{};
  /// The surface normal at the point, unit length, facing the ray (minus the direction for a
  /// start-inside hit).
  Vec2 normal{};
  /// Distance from the origin along the ray, world units (0 when the ray starts inside).
  float distance = 0.0f;
  /// distance / the cast's length, in [0, 1].
  float fraction = 0.0f;
  /// Circle casts: the centre of the circle when it touches; ray casts: equal to point.
  Vec2 centroid{};
  Collider2D* collider = nullptr;
  /// The body the collider is attached to, or nullptr for a static collider.
  Rigidbody2D* rigidbody = nullptr;
  /// The collider's transform (not the body's when the collider sits on a child).
  Transform* transform = nullptr;
  explicit operator bool() const { return collider != nullptr; }
};

/// One point of a solid contact.
struct ContactPoint2D {
  /// World position of the contact point.
  Vec2 point{};
  /// Unit normal pointing from the other collider towards the collider receiving the callback
  /// (a body landing on flat ground receives (0, 1)).
  Vec2 normal{};
};

/// What OnCollisionEnter2D/Exit2D receive. Seen from the receiving object: `collider` is the other
/// one, `otherCollider` the receiver's own. Pointers are valid during the callback only.
struct Collision2D {
  /// The collider of the other object.
  Collider2D* collider = nullptr;
  /// The receiver's own collider in this contact.
  Collider2D* otherCollider = nullptr;
  /// The other collider's body (nullptr for a static collider).
  Rigidbody2D* rigidbody = nullptr;
  /// The receiver's own body (nullptr for a static collider).
  Rigidbody2D* otherRigidbody = nullptr;
  /// The other collider's object and transform.
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  /// Contact points when the contact began (one or two); empty on exit.
  std::vector<ContactPoint2D> contacts;
  /// Velocity of the other body relative to the receiver's at the first contact point, world
  /// units/s, measured when the contact began (before the solver separated them); zero on exit.
  Vec2 relativeVelocity{};
  int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace eng
