// IngameManager: the level's counters and the revive entry point.
#include "game/world/IngameManager.h"

#include "engine/core/GameObject.h"
#include "game/controller/PlayerController.h"

namespace Tavro {

void IngameManager::Start() {
  if (!playerController) playerController = eng::FindObjectOfType<PlayerController>();
}

void IngameManager::Revive() {
  if (playerController) playerController->Revive();
}

}  // namespace Tavro
