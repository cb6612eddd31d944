// Wiring of the modules this build contains into a new World. Each module is linked only when the
// build has it (TAVRO_WITH_<LIBRARY> is defined by app/CMakeLists.txt).
#include "app/Program.h"
#include "app/TestScene.h"
#include "engine/core/Core.h"

#if TAVRO_WITH_ENGINE_STORE
#include "engine/store/StoredSettings.h"
#endif
#if TAVRO_WITH_ENGINE_RES
#include "engine/res/TiledLevel.h"
#endif
#if TAVRO_WITH_ENGINE_PHYSICS
#include "engine/physics/PhysicsFields.h"
#endif
#if TAVRO_WITH_ENGINE_UI
#include "engine/ui/UIComponents.h"
#endif

namespace tavro::app {

const char* FirstSceneName() { return "EngineTest"; }

void RegisterModules() {
  // Component kinds are registered once per process; scene builders and dump sections per World.
  static bool kindsRegistered = false;
  if (!kindsRegistered) {
    kindsRegistered = true;
#if TAVRO_WITH_ENGINE_PHYSICS
    eng::RegisterPhysicsKinds();
#endif
#if TAVRO_WITH_ENGINE_UI
    eng::RegisterUIComponents();
#endif
  }
#if TAVRO_WITH_ENGINE_RES
  eng::TiledLevel::RegisterSceneBuilders();
#endif
#if TAVRO_WITH_ENGINE_STORE
  eng::Diagnostics::RegisterSection("settings", [] { return eng::StoredSettings::ToJson(); });
#endif
  RegisterTestScene();
}

void CommitAtQuit() {
#if TAVRO_WITH_ENGINE_STORE
  eng::StoredSettings::Save();
#endif
}

std::string LoadStartScene(const Options& o) {
  if (o.map.empty()) return {};
#if TAVRO_WITH_ENGINE_RES
  return eng::TiledLevel::LoadMapAsLevel(o.map);
#else
  return {};
#endif
}

}  // namespace tavro::app
