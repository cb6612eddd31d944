// Trap: up phase, then down phase, each `timeWait` / `timeCooldown` long including its move.
#include "game/world/Trap.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace Tavro {

void Trap::Awake() {
  if (flax && bottom) flax->SetPosition(bottom->position());
  _waitCounter = timeWait;
}

void Trap::FixedUpdate() {
  const float step = eng::Time::fixedDeltaTime();
  // The comparison includes equality, so even with delayStart at 0 the first step only counts and
  // the cycle starts on the second.
  if (_delayCounter <= delayStart) {
    _delayCounter += step;
    return;
  }
  if (_cooldownCounter == 0.0f) {
    // The counter is assigned straight from timeWait, so exact equality marks the first step of
    // the up phase and later steps do not restart the move.
    if (_waitCounter == timeWait && flax && top) eng::Tweens::Move(flax.get(), top->position(), moveTime);
    _waitCounter -= step;
    if (_waitCounter >= 0.0f) return;
    // No return here: the step that ends the up phase also starts the move down.
    _waitCounter = 0.0f;
    _cooldownCounter = timeCooldown;
  }
  if (_cooldownCounter == timeCooldown && flax && bottom) eng::Tweens::Move(flax.get(), bottom->position(), moveTime);
  _cooldownCounter -= step;
  if (_cooldownCounter < 0.0f) {
    _waitCounter = timeWait;
    _cooldownCounter = 0.0f;
  }
}

}  // namespace Tavro
