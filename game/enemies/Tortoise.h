// Tortoise: a shell enemy that walks every physics step and hides its legs during the withdraw
// animation.
#pragma once

#include "game/enemies/ShellMonster.h"

namespace Tavro {

/// Walks every physics step; a kicked shell spares the player for 4 frames; no hit effects.
class Tortoise : public ShellMonster {
 public:
  Tortoise() : ShellMonster(/*kickDelayFrames=*/4, /*spawnsHitEffects=*/false) {}

  void FixedUpdate() override;
  void WrapIntoShield(bool wrap) override;
  /// Hides the legs (called by `TurtleDeadSmb` part-way through the withdraw animation).
  void DisableLeg();
};

}  // namespace Tavro
