// LevelConfig: opens the level's gift panel for its player.
#include "game/world/LevelConfig.h"

#include "engine/core/GameObject.h"
#include "game/controller/PlayerController.h"
#include "game/ui/hud/APanel.h"
#include "game/ui/hud/PanelManager.h"

namespace Tavro {

bool LevelConfig::ShareGift() {
  PanelManager* panels = PanelManager::Instance();
  APanel* panel = panels ? panels->OpenPanel("ClaimItemPanel") : nullptr;
  if (!panel) return false;
  // The claim panel applies the claimed item to the player it finds on this level's config.
  if (!playerController) playerController = eng::FindObjectOfType<PlayerController>();
  return true;
}

}  // namespace Tavro
