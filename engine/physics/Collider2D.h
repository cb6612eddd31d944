// Collider2D: the base of 2D collision shapes (box, circle) on a GameObject; attaches to the nearest
// Rigidbody2D on its object or a parent, or acts as a static collider. Depends on core and PhysicsTypes.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

class b2Body;
class b2Fixture;

namespace eng {

class PhysicsSystem;
class Rigidbody2D;

/// A collider's outline in world units, as the physics system builds it.
struct ColliderShape2D {
  enum class Kind : std::uint8_t { None, Polygon, Circle };
  /// None when the shape is degenerate (a size or scale below 0.005 units): it then takes part in nothing.
  Kind kind = Kind::None;
  /// Polygon corners, counter-clockwise as authored (mirrored transforms reverse them).
  Vec2 points[4]{};
  Vec2 center{};
  float radius = 0.0f;
};

/// Base of BoxCollider2D and CircleCollider2D. Shapes follow the object's transform: offset and size
/// are in the object's local units, scaled and rotated by the transform (circles scale by the larger of
/// |scale.x| and |scale.y|). The collision category is the object's layer (0..31). A collider takes
/// part in physics while it is enabled and its object active (it registers in OnEnable); disabling
/// it ends its overlaps with exit callbacks. Main thread only.
class Collider2D : public Component {
 public:
  ~Collider2D() override;

  /// Trigger colliders report overlaps (OnTriggerEnter2D/Exit2D) and never block anything.
  bool isTrigger() const { return _isTrigger; }
  void SetIsTrigger(bool trigger);
  /// Centre of the shape relative to the object's origin, local units.
  Vec2 offset() const { return _offset; }
  void SetOffset(Vec2 offset);

  /// The body this collider moves with: the nearest enabled Rigidbody2D on its object or a parent;
  /// nullptr for a static collider.
  Rigidbody2D* attachedRigidbody() const;
  /// The world-space box around the shape at the transform's current place.
  Bounds bounds() const;
  /// True when the world point lies inside or on the shape (current transform).
  bool OverlapPoint(Vec2 point) const;

  /// The shape in world units from the transform's current values.
  virtual ColliderShape2D WorldShape() const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  Collider2D() = default;
  /// Subclasses call this when a shape setting (size, radius) changed.
  void MarkShapeChanged();

 private:
  friend class PhysicsSystem;
  friend class Rigidbody2D;

  bool _isTrigger = false;
  Vec2 _offset{};

  // ---- state owned by PhysicsSystem ----
  PhysicsSystem* _system = nullptr;
  b2Fixture* _fixture = nullptr;
  b2Body* _ownBody = nullptr;        // static body of a collider without a Rigidbody2D
  Rigidbody2D* _attached = nullptr;  // registered body it is attached to
  int _layer = 0;
  bool _filterDirty = false;
  std::size_t _index = 0;
};

}  // namespace eng
