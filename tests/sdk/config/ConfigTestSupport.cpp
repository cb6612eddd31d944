// Shared fixture pieces for the config and repository tests.
#include "tests/sdk/config/ConfigTestSupport.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "engine/core/Application.h"
#include "sdk/config/ZConfigCore.h"
#include "sdk/config/ZConfigEndpoint.h"
#include "sdk/config/ZConfigRepo.h"
#include "sdk/config/ZDeviceInfoRepo.h"
#include "sdk/config/ZPlayerInfoRepo.h"
#include "sdk/config/ZorvinConfig.h"
#include "sdk/core/Utils/ZTime.h"

namespace Testing {
using namespace Zorvin;

namespace {
// One private data directory for the whole test program: the pool reads its file once per process.
struct DataDirectory {
  DataDirectory() {
    setenv("TZ", "UTC", 1);
    tzset();
    path = std::filesystem::temp_directory_path() / ("tavro-sdkconfig-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    eng::Application::SetPersistentDataPath(path.string());
  }
  ~DataDirectory() { std::filesystem::remove_all(path); }
  std::filesystem::path path;
};
}  // namespace

void SdkConfigTest::SetUp() {
  static DataDirectory directory;
  auto& facts = eng::Application::platform();
  facts = eng::PlatformFacts{};
  facts.applicationId = "com.tavro.game";
  facts.productName = "Tavro";
  facts.version = "0.1.0";
  facts.machineId = "0123456789abcdef0123456789abcdef";
  facts.deviceUniqueIdentifier = "engine-random-id-1";
  ZConfigEndpoint::Reset();
  ZConfigEndpoint::SetSettingsFile((directory.path / "no-settings.json").string());
  unsetenv(ZConfigEndpoint::kEnvironmentVariable);
  ZDataPool::Instance().cache.Clear();
  // Downloads run directly by earlier tests leave their update-event actions queued (no scheduler
  // ran); a later test with a running scheduler must not receive them.
  ZAction::ActionQueue.Clear();
  ZThreadService::MainThreadActions.Clear();
  SimulateRestart();
}

void SdkConfigTest::TearDown() {
  ZConfigEndpoint::Reset();
  SimulateRestart();
}

void SdkConfigTest::SimulateRestart() {
  ZorvinConfig::ResetForTests();
  ZConfigRepo::ResetForTests();
  ZDeviceInfoRepo::ResetForTests();
  ZPlayerInfoRepo::ResetForTests();
}

}  // namespace Testing
