// AMapPlatform: a platform that reacts when the player lands on it.
#pragma once

#include "engine/core/Component.h"

namespace Tavro {

class PlayerController;

/// Called by the raycast controller for every downward hit of the player on the platform.
class AMapPlatform : public eng::Component {
 public:
  virtual void OnHit(PlayerController* playerController) = 0;
};

}  // namespace Tavro
