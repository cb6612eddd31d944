// Shared fixture of the analytics tests.
#include "tests/sdk/analytics/AnalyticsTestSupport.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include <unistd.h>

#include "engine/core/Application.h"
#include "sdk/analytics/AnalyticConfig.h"
#include "sdk/analytics/LogSendService.h"
#include "sdk/analytics/ZAnalyticsEndpoint.h"
#include "sdk/analytics/ZorvinLogs.h"
#include "sdk/config/ConfigResponse.h"
#include "sdk/config/ZConfigEndpoint.h"
#include "sdk/config/ZConfigRepo.h"
#include "sdk/config/ZDeviceInfoRepo.h"
#include "sdk/config/ZPlayerInfoRepo.h"
#include "sdk/config/ZorvinConfig.h"
#include "sdk/core/Data/ZDataPool.h"
#include "sdk/core/Utils/ZTime.h"

namespace Testing {
using namespace Zorvin;

namespace {
// Owns the private data directory of this test process. The process id in the name keeps test
// programs that run at the same time apart, and a directory left by an earlier process with the
// same id is emptied first.
struct DataDirectory {
  DataDirectory() {
    // Expected days such as "2026-03-10" would otherwise depend on the time zone of the machine;
    // tzset makes the C library take up the new value.
    setenv("TZ", "UTC", 1);
    tzset();
    path = std::filesystem::temp_directory_path() / ("tavro-analytics-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    eng::Application::SetPersistentDataPath(path.string());
  }
  ~DataDirectory() { std::filesystem::remove_all(path); }
  std::filesystem::path path;
};
DataDirectory& Directory() {
  // Built on the first call and destroyed at process exit, so all tests of one run share the
  // directory.
  static DataDirectory directory;
  return directory;
}
std::atomic<int> gCollectorNumber{0};
}  // namespace

LoopbackCollector::LoopbackCollector() {
  dbFile = (Directory().path / ("collector-" + std::to_string(gCollectorNumber++) + ".db")).string();
  std::filesystem::remove(dbFile);
  store = std::make_unique<collector::CollectorStore>(dbFile);
  server = std::make_unique<collector::CollectorServer>(*store, collector::DefaultConfigAnswer());
  // Longer than the two-second request timeouts of SetUp, so a hanging answer ends as a timeout on
  // the sending side.
  server->SetHangTime(std::chrono::seconds(5));
  server->CloseAfterEachRequest();
  // Port 0 lets the system pick a free port; the port that comes back is the one BaseAddress uses.
  port = server->Start("127.0.0.1", 0);
}
LoopbackCollector::~LoopbackCollector() {
  // The server works on the store by reference, so it is stopped and destroyed first; the database
  // file goes last, once its store is gone.
  server->Stop();
  server.reset();
  store.reset();
  std::filesystem::remove(dbFile);
}

void AnalyticsTest::SetUp() {
  auto& directory = Directory();
  auto& facts = eng::Application::platform();
  facts = eng::PlatformFacts{};
  facts.applicationId = "com.tavro.game";
  facts.productName = "Tavro";
  facts.version = "0.1.0";
  facts.machineId = "0123456789abcdef0123456789abcdef";
  ZConfigEndpoint::Reset();
  // No such file is created in the private directory, and the two variables are unset below, so
  // settings of the machine do not choose the endpoint.
  ZConfigEndpoint::SetSettingsFile((directory.path / "no-settings.json").string());
  unsetenv(ZConfigEndpoint::kEnvironmentVariable);
  unsetenv(ZAnalyticsEndpoint::kEnvironmentVariable);
  RegisterLogKinds();
  // Made before the pool is cleared, so its start-up load does not disturb a test.
  LogSendService::Instance().waitingQueue.Clear();
  LogSendService::Instance().SetRequestTimeout(std::chrono::seconds(2));
  LogSendService::SetSingleRequestTimeout(std::chrono::seconds(2));
  ZDataPool::Instance().cache.Clear();
  // Follows the clearing of the pool, so that the repositories start again from an empty one.
  SimulateRestart();
  // These statics outlive a test; the first flow step of a test expects to come from "GameStart"
  // with no earlier step time.
  ZFlowLog::LastAction = "GameStart";
  ZFlowLog::LastActionTime = -1;
  collector = std::make_unique<LoopbackCollector>();
  ZAnalyticsEndpoint::SetCommandLine(collector->BaseAddress());
}

void AnalyticsTest::TearDown() {
  // Single sends may still be under way, so they get up to ten seconds to finish before their
  // collector is destroyed.
  LogSendService::WaitForSingleSends(std::chrono::seconds(10));
  LogSendService::Instance().waitingQueue.Clear();
  ZAnalyticsEndpoint::Reset();
  collector.reset();
  SimulateRestart();
}

void AnalyticsTest::SimulateRestart() {
  ZorvinConfig::ResetForTests();
  ZConfigRepo::ResetForTests();
  ZDeviceInfoRepo::ResetForTests();
  ZPlayerInfoRepo::ResetForTests();
  // Comes last, so the values are worked out again after the caches above have been dropped.
  AnalyticConfigs::Refresh();
}

void AnalyticsTest::StoreAbConfig(bool disableSingleSends) {
  ConfigResponse response;
  response.runningAbTesting = "ab_test_1";
  response.abTestingFields = std::vector<std::string>{"difficultyRamp"};
  OrderedJson configs = OrderedJson::object();
  configs["difficultyRamp"] = 3;
  configs["zCoreAnalyticShouldNotSendLogToServer"] = disableSingleSends;
  response.configs = configs;
  ZConfigRepo::Save(response);
  // Drops the cached config so the answer just saved is read. Messages built from here on carry
  // "difficultyRamp:3" as their A/B value.
  ZorvinConfig::ResetForTests();
  AnalyticConfigs::Refresh();
}

}  // namespace Testing
