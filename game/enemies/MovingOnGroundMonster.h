// MovingOnGroundMonster: the plain walker. Turns at walls and ledges, dies flattened when stomped.
#pragma once

#include "game/enemies/AGroundMonster.h"

namespace Tavro {

/// The plain walker: one unit per second, turning at walls and ledges.
class MovingOnGroundMonster : public AGroundMonster {
 public:
  void Update() override;
  /// Stomp death: flattened, or the bullet death when `groundLayer` includes the enemies' layer.
  void DeadByJumpOn(eng::Collider2D* player) override;
  /// One walking step: x += direction x frame time.
  void Move();
};

}  // namespace Tavro
