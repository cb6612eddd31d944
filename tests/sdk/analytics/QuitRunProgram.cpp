// One SDK run as its own process, for the quit test: start-up against the given endpoints, a few
// messages, the quit's stop and the SDK's shutdown; prints how long the quit took in milliseconds.
// Usage: sdk_quit_run DATA_DIR BASE_ADDRESS RUN_MILLISECONDS
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "sdk/analytics/AnalyticConfig.h"
#include "sdk/analytics/LogSendService.h"
#include "sdk/analytics/ResourceCounter.h"
#include "sdk/analytics/ZAnalyticsEndpoint.h"
#include "sdk/analytics/ZorvinAnalytics.h"
#include "sdk/analytics/ZorvinLogs.h"
#include "sdk/config/ZConfigEndpoint.h"
#include "sdk/config/ZConfigInit.h"
#include "sdk/core/Actions/ZAction.h"
#include "sdk/core/Actions/ZThreadService.h"
#include "sdk/core/Core/ZGameObj.h"
#include "sdk/core/Core/ZorvinMain.h"
#include "sdk/core/Data/ZDataPool.h"

int main(int argc, char** argv) {
  using namespace Zorvin;
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s DATA_DIR BASE_ADDRESS RUN_MILLISECONDS\n", argv[0]);
    return 2;
  }
  eng::Debug::SetEnabled(false);
  eng::Application::SetPersistentDataPath(argv[1]);
  eng::Application::platform().machineId = "quit-test-machine-identity";
  ZConfigEndpoint::SetSettingsFile(std::string(argv[1]) + "/no-settings.json");
  ZConfigEndpoint::SetCommandLine(argv[2]);
  ZAnalyticsEndpoint::SetCommandLine(argv[2]);

  eng::World world(eng::WorldSettings{1.0 / 60.0});
  RegisterDataPoolService();
  ZConfigInit::RegisterWithSdk();
  eng::Application::RunStartHooks(eng::StartStage::BeforeSplashScreen);
  ZorvinMain::Init();
  ZThreadService::Init();
  ZAction::InitZAction();
  StartAnalytics();
  ResourceCounter::Instance().Summarize(FlowType::Source, "level_end", "level_end", "Coin", 7);
  for (int i = 0; i < 3; ++i) std::make_shared<ZPropertyLog>("quit", std::to_string(i), 0, std::nullopt)->Send();
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::stoi(argv[3]));
  while (std::chrono::steady_clock::now() < end) {
    world.Tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // The quit as the program makes it: the stop (the pool writes its file), then the shutdown.
  const auto quitStart = std::chrono::steady_clock::now();
  ZGameObj::Instance()->OnApplicationQuit();
  ShutDownSdk();
  const auto quitMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - quitStart).count();
  std::printf("%lld\n", static_cast<long long>(quitMs));
  std::fflush(stdout);
  return 0;
}
