// ZorvinAnalytics: the analytics start hook.
#include "sdk/analytics/ZorvinAnalytics.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "sdk/analytics/AnalyticConfig.h"
#include "sdk/analytics/LogSendService.h"
#include "sdk/analytics/PlayTimeCheckService.h"
#include "sdk/analytics/ResourceCounter.h"
#include "sdk/analytics/RetentionCheckService.h"
#include "sdk/analytics/ZorvinLogs.h"
#include "sdk/core/Actions/HttpClient.h"
#include "sdk/core/Actions/ZThreadPool.h"
#include "sdk/core/Data/ZDataPool.h"

namespace Zorvin {

void StartAnalytics() {
  // The kinds are registered before the send service is created, so their names are known by the
  // time stored messages are read back.
  RegisterLogKinds();
  PlayTimeCheckService::Init();
  RetentionCheckService::Init();
  AnalyticConfigs::AssignEvent();
  LogSendService::Instance();
  ResourceCounter::Instance();
  ZFlowLog::EnsureHooks();
}

void ShutDownSdk(std::chrono::milliseconds grace) {
  static bool done = false;
  if (done) return;
  done = true;
  // One deadline covers both waits: with 300 ms of grace and 200 used by the pool, single sends
  // get 100. An overrun is raised to 0 below.
  const auto deadline = std::chrono::steady_clock::now() + grace;
  const auto cancel = [] { HttpTransport::Sender()->Cancel(); };
  ZThreadPool::Shared().Shutdown(grace, cancel);
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  // Cancelling here ends requests still waiting, so the join that follows is not held up by them.
  if (!LogSendService::WaitForSingleSends(std::max(left, std::chrono::milliseconds(0)))) cancel();
  LogSendService::JoinSingleSends();
  if (LogSendService::StoreChangedSinceStop()) ZDataPool::Instance().SaveData();
  // Must stay after the joins, since libcurl's global clean-up may not run while another thread
  // still uses the library.
  HttpClient::GlobalCleanup();
}

void InstallAnalyticsStartHooks() {
  // Only registers the callback; nothing starts until the engine reaches that stage.
  eng::Application::RegisterStartHook(eng::StartStage::AfterSceneLoad, [] { StartAnalytics(); });
}

}  // namespace Zorvin
