// BoxCollider2D: a rectangle collider (offset, size) in the object's local units.
// Depends on Collider2D.
#pragma once

#include "engine/physics/Collider2D.h"

namespace eng {

/// A box of `size` centred on `offset`, both in the object's local units (scaled and rotated with the
/// transform). Default size 1 x 1. Main thread only.
class BoxCollider2D final : public Collider2D {
 public:
  BoxCollider2D() = default;
  std::string KindName() const override { return "BoxCollider2D"; }

  /// Width and height, local units (negative values are taken as their absolute value).
  Vec2 size() const { return _size; }
  void SetSize(Vec2 size);

  ColliderShape2D WorldShape() const override;

 private:
  Vec2 _size{1.0f, 1.0f};
};

}  // namespace eng
