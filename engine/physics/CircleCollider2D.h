// CircleCollider2D: a circle collider (offset, radius) in the object's local units.
// Depends on Collider2D.
#pragma once

#include "engine/physics/Collider2D.h"

namespace eng {

/// A circle of `radius` centred on `offset`, local units; the world radius is scaled by the larger of
/// |lossyScale.x| and |lossyScale.y|. Default radius 0.5. Main thread only.
class CircleCollider2D final : public Collider2D {
 public:
  CircleCollider2D() = default;
  std::string KindName() const override { return "CircleCollider2D"; }

  /// Radius, local units (negative values are taken as their absolute value).
  float radius() const { return _radius; }
  void SetRadius(float radius);

  ColliderShape2D WorldShape() const override;

 private:
  float _radius = 0.5f;
};

}  // namespace eng
