// Magnet: pulls nearby placed coins (layer 8, tag "StableItem") to the player and shrinks them.
// Depends on engine/core and physics queries.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Collider2D.h"

namespace Tavro {

/// Works every physics step while its object is active. Main thread only.
class Magnet : public eng::Component {
 public:
  std::string KindName() const override { return "Magnet"; }

  /// Attraction radius, world units.
  float radius = 5.0f;

  /// Largest pull per physics step, world units.
  static constexpr float kPullStep = 0.25f;
  /// Scale lost per physics step while above kMinScale.
  static constexpr float kShrinkStep = 0.005f;
  static constexpr float kMinScale = 0.5f;

  void FixedUpdate() override;

 private:
  std::vector<eng::Collider2D*> _found;
};

}  // namespace Tavro
