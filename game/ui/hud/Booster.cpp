// The shop's booster switches.
#include "game/ui/hud/Booster.h"

namespace Tavro {

bool Booster::usingMushroomForThisLevel = false;

}  // namespace Tavro
