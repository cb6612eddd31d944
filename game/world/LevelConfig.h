// LevelConfig: the level's configuration; hands out the level's gift through the claim panel.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Tavro {

class PlayerController;

class LevelConfig : public eng::Component {
 public:
  eng::Ref<PlayerController> playerController;

  /// Opens the panel "ClaimItemPanel" for this level's player (bound to a control of the level).
  /// Returns false while the panel framework has no such panel in the scene.
  bool ShareGift();
};

}  // namespace Tavro
