// Trap: a moving part that rises and sinks on a timer.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Transform;
}

namespace Tavro {

class Trap : public eng::Component {
 public:
  eng::Ref<eng::Transform> flax;
  eng::Ref<eng::Transform> top;
  eng::Ref<eng::Transform> bottom;
  /// Seconds up (including the move), seconds down (including the move), delay before the first
  /// cycle, seconds per move.
  float timeWait = 2.0f;
  float timeCooldown = 2.0f;
  float delayStart = 0.0f;
  float moveTime = 0.5f;

  void Awake() override;
  void FixedUpdate() override;

 private:
  float _delayCounter = 0.0f;
  float _waitCounter = 0.0f;
  float _cooldownCounter = 0.0f;
};

}  // namespace Tavro
