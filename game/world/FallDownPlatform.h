// FallDownPlatform: sinks while the player stands on it, or falls for good at the first touch.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class BoxCollider2D;
}

namespace Tavro {

class FallDownPlatform : public eng::Component {
 public:
  /// Sinking speed, units/s.
  float fallSpeed = 2.0f;
  /// Sink only while the player stands on it (true), or fall for good at the first touch (false).
  bool onlyFallWhenJumpOn = false;
  /// How far below its start the platform is removed, world units.
  float destroydelta = 25.0f;

  void Awake() override;
  void FixedUpdate() override;
  bool IsFalling() const { return _falling; }

 private:
  void Sink();

  eng::BoxCollider2D* _boxCollider = nullptr;
  eng::Vec3 _origin{};
  float _lenght = 0.0f;
  bool _falling = false;
  float _destroyHeight = 0.0f;
};

}  // namespace Tavro
