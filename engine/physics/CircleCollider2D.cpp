// CircleCollider2D: the circle in world units from the transform.
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsInternal.h"

namespace eng {

// Stores the local radius as a non-negative value and builds the world circle from the current
// transform on request.
void CircleCollider2D::SetRadius(float radius) {
  radius = std::fabs(radius);
  if (_radius == radius) return;
  _radius = radius;
  MarkShapeChanged();
}

ColliderShape2D CircleCollider2D::WorldShape() const {
  const Transform* t = transform();
  const Vec3 scale = t->lossyScale();
  ColliderShape2D s;
  s.center = t->TransformPoint({offset().x, offset().y, 0.0f}).xy();
  // A radius of 0.5 under scale (-2, 1) becomes 0.5 * 2 = 1.
  s.radius = _radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
  // Compares the diameter with the minimum extent; returning {} leaves kind None.
  if (s.radius < physics_detail::kMinShapeExtent * 0.5f) return {};
  s.kind = ColliderShape2D::Kind::Circle;
  return s;
}

}  // namespace eng
