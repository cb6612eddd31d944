// BossBullet: a boss's fireball, flying straight at a set velocity and returned to its pool 5 s
// after it was thrown. Depends on engine core and res (the object pool).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Tavro {

/// Moves by `_vel` every physics step. It has no contact rules of its own: touching the player hurts
/// through the player's rules. Main thread only.
class BossBullet : public eng::Component {
 public:
  std::string KindName() const override { return "BossBullet"; }

  /// Seconds from a throw to the fireball's return to its pool.
  static constexpr float kLifetime = 5.0f;

  /// Sets the velocity (units/s) and asks the pool to take the fireball back in kLifetime seconds.
  void Throw(eng::Vec3 velocity);
  void FixedUpdate() override;
  eng::Vec3 Velocity() const { return _vel; }

 private:
  eng::Vec3 _vel{0.0f, 0.0f, 0.0f};
};

}  // namespace Tavro
