// Registration of the game folders this build has (TAVRO_GAME_HAS_<FOLDER> from game/CMakeLists.txt).
#include "game/GameModule.h"

#if TAVRO_GAME_HAS_DATA
#include "game/data/DataModule.h"
#endif
#if TAVRO_GAME_HAS_UI
#include "game/ui/UiModule.h"
#endif
#if TAVRO_GAME_HAS_CONTROLLER
#include "game/controller/ControllerModule.h"
#endif
#if TAVRO_GAME_HAS_WORLD
#include "game/world/WorldModule.h"
#endif
#if TAVRO_GAME_HAS_ENEMIES
#include "game/enemies/EnemiesModule.h"
#endif

namespace Tavro {

void RegisterGame() {
  // Every registration below is safe to repeat; dump sections belong to the current World.
#if TAVRO_GAME_HAS_UI
  RegisterFeedbackKinds();
#endif
#if TAVRO_GAME_HAS_DATA
  RegisterDataKinds();
#endif
#if TAVRO_GAME_HAS_CONTROLLER
  RegisterControllerKinds();
  RegisterControllerDiagnostics();
#endif
#if TAVRO_GAME_HAS_WORLD
  RegisterWorldKinds();
  RegisterWorldDiagnostics();
#endif
#if TAVRO_GAME_HAS_ENEMIES
  RegisterEnemyKinds();
#endif
}

}  // namespace Tavro
