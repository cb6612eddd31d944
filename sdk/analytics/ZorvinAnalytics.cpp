// ZorvinAnalytics: the analytics start hook.
#include "sdk/analytics/ZorvinAnalytics.h"

#include "engine/core/Application.h"
#include "sdk/analytics/AnalyticConfig.h"
#include "sdk/analytics/LogSendService.h"
#include "sdk/analytics/PlayTimeCheckService.h"
#include "sdk/analytics/ResourceCounter.h"
#include "sdk/analytics/RetentionCheckService.h"
#include "sdk/analytics/ZorvinLogs.h"

namespace Zorvin {

void StartAnalytics() {
  RegisterLogKinds();
  PlayTimeCheckService::Init();
  RetentionCheckService::Init();
  AnalyticConfigs::AssignEvent();
  LogSendService::Instance();
  ResourceCounter::Instance();
  ZFlowLog::EnsureHooks();
}

void InstallAnalyticsStartHooks() {
  eng::Application::RegisterStartHook(eng::StartStage::AfterSceneLoad, [] { StartAnalytics(); });
}

}  // namespace Zorvin
