// LevelConfig: opens the level's gift panel for its player.
#include "game/world/LevelConfig.h"

#include "engine/core/GameObject.h"
#include "game/controller/PlayerController.h"
#include "game/ui/hud/APanel.h"
#include "game/ui/hud/PanelManager.h"
#include "game/ui/menus/ClaimItemPanel.h"

namespace Tavro {

bool LevelConfig::ShareGift() {
  PanelManager* panels = PanelManager::Instance();
  APanel* panel = panels ? panels->OpenPanel("ClaimItemPanel") : nullptr;
  if (!panel) return false;
  if (!playerController) playerController = eng::FindObjectOfType<PlayerController>();
  // The claimed item goes to this level's player.
  if (auto* claim = dynamic_cast<ClaimItemPanel*>(panel)) claim->LinkToPlayer(playerController.get());
  return true;
}

}  // namespace Tavro
