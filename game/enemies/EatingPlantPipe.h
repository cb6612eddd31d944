// EatingPlantPipe: a biting plant that rises out of a pipe and sinks back, as a flyer between the
// pipe's inside (left-bottom point) and its mouth (right-top point).
#pragma once

#include "engine/core/Object.h"
#include "game/enemies/FlyMonster.h"

namespace eng {
class SpriteRenderer;
}

namespace Tavro {

/// Moves as a FlyMonster. A stomp knocks it out as a flyer; a shot snaps it up to the mouth in 0.1 s,
/// then plays "Dead" and fades it as the other plants do (1.5 s, then 90 frames, then deactivated).
/// Main thread only.
class EatingPlantPipe : public FlyMonster {
 public:
  eng::Ref<eng::SpriteRenderer> render1;
  eng::Ref<eng::SpriteRenderer> render2;

  /// Seconds of the snap up to the mouth before the death plays.
  static constexpr float kSnapSeconds = 0.1f;

  void DeadByBullet() override;
  /// The flyer's knock-out, unless the shot death has begun.
  void DeadByJumpOn(eng::Collider2D* player) override {
    if (!_dying) FlyMonster::DeadByJumpOn(player);
  }
  /// True from the shot on (the flyer's knock-out is not its own death).
  bool Dying() const { return _dying; }

 private:
  eng::Routine CoFade();

  bool _dying = false;
};

}  // namespace Tavro
