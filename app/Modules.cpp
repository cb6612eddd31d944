// Wiring of the modules this build contains into a new World.
#include "app/Program.h"
#include "app/TestScene.h"
#include "engine/core/Core.h"

namespace tavro::app {

const char* FirstSceneName() { return "EngineTest"; }

void RegisterModules() {
  RegisterTestScene();
}

}  // namespace tavro::app
