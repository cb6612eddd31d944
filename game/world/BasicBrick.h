// BasicBrick: a brick that bumps when struck from below, or breaks when the player is tall.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace Tavro {

/// A brick. Registered in the collider registry; struck by the raycast controller.
class BasicBrick : public eng::Component {
 public:
  void Awake() override;
  /// A strike from below; `canBreak` is the player's `IsSupper()`.
  void OnHit(bool canBreak);

  eng::Vec3 origin{};

 private:
  eng::Sequence _sequence;
};

}  // namespace Tavro
