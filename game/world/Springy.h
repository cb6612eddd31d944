// Springy: a spring that launches the player who lands on it.
#pragma once

#include "engine/core/Math.h"
#include "game/world/AMapPlatform.h"

namespace eng {
class Animator;
}

namespace Tavro {

class Springy : public AMapPlatform {
 public:
  /// Land movement given to the player: x the horizontal input value, y the vertical speed (units/s).
  eng::Vec2 effectSpeed{0.0f, 20.0f};

  void Awake() override;
  void OnHit(PlayerController* playerController) override;

 private:
  eng::Animator* _animator = nullptr;
  int _jumpHash = 0;
};

}  // namespace Tavro
