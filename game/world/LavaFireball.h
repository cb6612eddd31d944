// LavaFireball: a ball that leaps out of a lava pool, arcs and rests at its root between leaps.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Tavro {

class LavaFireball : public eng::Component {
 public:
  /// Displacement per physics step at launch.
  eng::Vec2 startVlocity{0.0f, 0.3f};
  /// Taken from the displacement per step, per second of flight.
  eng::Vec2 gravity{0.0f, 0.6f};
  /// Seconds resting at the root between leaps.
  float cooldownTime = 2.0f;
  eng::Vec3 root{};

  void Awake() override;
  void FixedUpdate() override;

 private:
  float _timer = 0.0f;
  eng::Vec2 _deltaMovement{};
};

}  // namespace Tavro
