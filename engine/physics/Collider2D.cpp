// Collider2D: registration with the physics system, attachment lookup, bounds and point tests.
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace eng {

// Ties a collider to the physics system and answers geometry queries. OnEnable registers it with
// the current World's PhysicsSystem, creating that system if needed. While _system is set, changed
// settings only mark the shape dirty there; while it is null they are plain field writes. Bounds
// and point tests rebuild WorldShape on each call, so they follow the current transform.
Collider2D::~Collider2D() {
  // Normally OnDisable has unregistered already; this covers a collider freed without it.
  if (_system) _system->Unregister(this, false);
}

void Collider2D::MarkShapeChanged() {
  if (_system) _system->MarkShapeDirty(this);
}

void Collider2D::SetIsTrigger(bool trigger) {
  if (_isTrigger == trigger) return;
  _isTrigger = trigger;
  MarkShapeChanged();
}

void Collider2D::SetOffset(Vec2 offset) {
  if (_offset == offset) return;
  _offset = offset;
  MarkShapeChanged();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  // Starts at the collider's own object, so the nearest body wins; a body with a null _system is
  // passed over and the search continues upward.
  for (const Transform* t = transform(); t; t = t->parent())
    for (const auto& c : t->gameObject()->components())
      if (auto* rb = detail::KindCast<Rigidbody2D>(c.get()); rb && rb->_system) return rb;
  return nullptr;
}

Bounds Collider2D::bounds() const {
  const ColliderShape2D s = WorldShape();
  const float z = transform()->position().z;
  if (s.kind == ColliderShape2D::Kind::Circle) return {{s.center.x, s.center.y, z}, {s.radius, s.radius, 0.0f}};
  // A degenerate shape still has a place: a zero-size box at the transformed offset.
  if (s.kind == ColliderShape2D::Kind::None) {
    const Vec3 p = transform()->TransformPoint({_offset.x, _offset.y, 0.0f});
    return {{p.x, p.y, z}, {}};
  }
  Vec2 lo = s.points[0], hi = s.points[0];
  for (const Vec2& p : s.points) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  const Vec2 c = (lo + hi) * 0.5f, e = (hi - lo) * 0.5f;
  return {{c.x, c.y, z}, {e.x, e.y, 0.0f}};
}

bool Collider2D::OverlapPoint(Vec2 point) const {
  const ColliderShape2D s = WorldShape();
  if (s.kind == ColliderShape2D::Kind::Circle) return (point - s.center).SqrMagnitude() <= s.radius * s.radius;
  if (s.kind == ColliderShape2D::Kind::None) return false;
  // Inside a convex polygon of either winding: every edge sees the point on the same side.
  int sign = 0;
  for (int i = 0; i < 4; ++i) {
    const Vec2 a = s.points[i], b = s.points[(i + 1) % 4];
    const float cross = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
    // The point is on this edge's line, which decides nothing. For the unit square with a corner
    // at (0,0), point (2,0) skips the bottom edge, then gets -1 and +1 from the next two and is
    // rejected.
    if (cross == 0.0f) continue;
    const int side = cross > 0 ? 1 : -1;
    if (sign == 0)
      sign = side;
    else if (side != sign)
      return false;
  }
  return true;
}

void Collider2D::OnEnable() { World::Current().GetOrAddSystem<PhysicsSystem>()->Register(this); }

void Collider2D::OnDisable() {
  if (_system) _system->Unregister(this);
}

void Collider2D::OnDestroy() {
  if (_system) _system->Unregister(this);
}

}  // namespace eng
