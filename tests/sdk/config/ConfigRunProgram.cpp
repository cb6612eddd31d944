// One SDK run as its own process, for restart tests: start-up with the config download against the
// given gateway, a summary on standard output, then a game stop (which writes the pool file).
// Usage: sdk_config_run DATA_DIR GATEWAY_BASE
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "sdk/config/ZConfigCore.h"
#include "sdk/config/ZConfigEndpoint.h"
#include "sdk/config/ZConfigInit.h"
#include "sdk/config/ZPlayerInfoRepo.h"
#include "sdk/config/ZorvinConfig.h"
#include "sdk/core/Actions/ZThreadPool.h"
#include "sdk/core/Core/ZGameObj.h"
#include "sdk/core/Core/ZorvinMain.h"

int main(int argc, char** argv) {
  using namespace Zorvin;
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DATA_DIR GATEWAY_BASE\n", argv[0]);
    return 2;
  }
  eng::Debug::SetEnabled(false);
  eng::Application::SetPersistentDataPath(argv[1]);
  eng::Application::platform().machineId = "restart-test-machine-identity";
  ZConfigEndpoint::SetSettingsFile(std::string(argv[1]) + "/no-settings.json");
  ZConfigEndpoint::SetCommandLine(argv[2]);

  eng::World world(eng::WorldSettings{1.0 / 60.0});
  RegisterDataPoolService();
  ZConfigInit::RegisterWithSdk();
  eng::Application::RunStartHooks(eng::StartStage::BeforeSplashScreen);
  ZorvinMain::Init();
  ZThreadService::Init();
  ZAction::InitZAction();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (ZorvinMain::InitState == ExecState::Processing && std::chrono::steady_clock::now() < deadline) {
    world.Tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  OrderedJson summary = OrderedJson::object();
  summary["initState"] = ToString(ZorvinMain::InitState);
  summary["updateFromNet"] = ToString(ZorvinConfig::UpdateFromNet());
  summary["abTestingString"] = ZorvinConfig::AbTestingString();
  summary["sessionId"] = ZPlayerInfoRepo::SessionId();
  std::printf("%s\n", summary.dump().c_str());
  std::fflush(stdout);
  ZGameObj::Instance()->CheckGameStop();
  // As the game does at quit: let running work finish before static objects go away.
  ZThreadPool::Shared().Shutdown();
  return 0;
}
