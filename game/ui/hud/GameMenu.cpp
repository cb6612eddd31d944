// The in-level HUD: the run's points.
#include "game/ui/hud/GameMenu.h"

namespace Tavro {

void GameMenu::UpdatePoint(int point) { _point += point; }

}  // namespace Tavro
