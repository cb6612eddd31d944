// MovingPlatform: shuttles between two points and carries the player standing on it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class Transform;
}

namespace Tavro {

class MovingPlatform : public eng::Component {
 public:
  /// Travel speed, units/s.
  float speed = 3.0f;
  eng::Ref<eng::Transform> start;
  eng::Ref<eng::Transform> end;

  void Awake() override;
  void FixedUpdate() override;
  /// Displacement of the last physics step; the raycast controller adds it to a rider's step.
  eng::Vec2 DeltaMovement() const { return _deltaMovement; }
  eng::Vec2 CurrentDirection() const { return _currentDirection; }

 private:
  eng::Vec2 _currentDirection{};
  eng::Vec2 _deltaMovement{};
};

}  // namespace Tavro
