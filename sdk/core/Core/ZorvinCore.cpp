// The core's start hooks on the engine's three start stages.
#include "sdk/core/Core/ZorvinCore.h"

#include "engine/core/Application.h"
#include "sdk/core/Actions/ZAction.h"
#include "sdk/core/Actions/ZThreadService.h"
#include "sdk/core/Core/ZorvinMain.h"
#include "sdk/core/Data/ZDataPool.h"
#include "sdk/core/Data/ZFile.h"

namespace Zorvin {

// Registers the data pool service right here, while the other steps are stored as lambdas until
// the engine reaches their stage. ZFile is thus ready before any initialiser runs, but
// initialisers may begin before ZThreadService::Init has run.
void InstallCoreStartHooks() {
  RegisterDataPoolService();
  eng::Application::RegisterStartHook(eng::StartStage::BeforeSplashScreen, [] { ZFile::Init(); });
  eng::Application::RegisterStartHook(eng::StartStage::BeforeSceneLoad, [] { ZorvinMain::Init(); });
  eng::Application::RegisterStartHook(eng::StartStage::AfterSceneLoad, [] {
    ZThreadService::Init();
    ZAction::InitZAction();
  });
}

}  // namespace Zorvin
