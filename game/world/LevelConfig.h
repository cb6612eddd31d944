// LevelConfig: the level's configuration; hands out the level's gift through the claim panel.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Tavro {

class PlayerController;

class LevelConfig : public eng::Component {
 public:
  eng::Ref<PlayerController> playerController;

  /// Opens the panel "ClaimItemPanel" and links it to this level's player (`playerController`, else
  /// the scene's player), so the claimed item is applied to it. Bound to a control of the level.
  /// Returns false while the panel framework has no such panel in the scene.
  bool ShareGift();
};

}  // namespace Tavro
