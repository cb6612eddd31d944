// Snail: a shell enemy whose walk is driven by its crawl animation.
#pragma once

#include "game/enemies/ShellMonster.h"

namespace Tavro {

/// Crawls only in the later part of each crawl cycle (`MoveStateMachine`); hides its body at once
/// when it withdraws; a kicked shell spares the player for 8 frames; landings and shell kills show
/// the head-stomp effect.
class Snail : public ShellMonster {
 public:
  Snail() : ShellMonster(/*kickDelayFrames=*/8, /*spawnsHitEffects=*/true) {}

  void WrapIntoShield(bool wrap) override;
  /// One walking update, called by the crawl state hook.
  void UpdateMove();
};

}  // namespace Tavro
