// BoxCollider2D: the box outline in world units from the transform.
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsInternal.h"

namespace eng {

void BoxCollider2D::SetSize(Vec2 size) {
  size = {std::fabs(size.x), std::fabs(size.y)};
  if (_size == size) return;
  _size = size;
  MarkShapeChanged();
}

ColliderShape2D BoxCollider2D::WorldShape() const {
  using physics_detail::kMinShapeExtent;
  const Transform* t = transform();
  // The transform's affine map projected on the plane: origin and the images of the local x and y axes.
  const Vec2 o = t->TransformPoint({0, 0, 0}).xy();
  const Vec2 ex = t->TransformPoint({1, 0, 0}).xy() - o;
  const Vec2 ey = t->TransformPoint({0, 1, 0}).xy() - o;
  const Vec2 off = offset();
  const float hx = _size.x * 0.5f, hy = _size.y * 0.5f;
  const Vec2 local[4] = {
      {off.x - hx, off.y - hy}, {off.x + hx, off.y - hy}, {off.x + hx, off.y + hy}, {off.x - hx, off.y + hy}};
  ColliderShape2D s;
  for (int i = 0; i < 4; ++i) s.points[i] = o + ex * local[i].x + ey * local[i].y;
  const Vec2 e1 = s.points[1] - s.points[0], e2 = s.points[3] - s.points[0];
  const float l1 = e1.Magnitude(), l2 = e2.Magnitude();
  const float area = std::fabs(e1.x * e2.y - e1.y * e2.x);
  if (l1 < kMinShapeExtent || l2 < kMinShapeExtent || area < kMinShapeExtent * std::max(l1, l2)) return {};
  s.kind = ColliderShape2D::Kind::Polygon;
  s.center = o + ex * off.x + ey * off.y;
  return s;
}

}  // namespace eng
