// ZorvinAnalytics: installs the analytics start hook (play time, retention, the remote switch, the
// send service, the resource counter and the flow hooks) on the engine's after-first-scene stage.
#pragma once

#include <string>

namespace Zorvin {

/// Registers the analytics start hook (call once at program start, beside the core's hooks). Main
/// thread.
void InstallAnalyticsStartHooks();
/// What the start hook runs, in order: PlayTimeCheckService::Init, RetentionCheckService::Init,
/// AnalyticConfigs::AssignEvent, then the send service, the resource counter and the flow hooks are
/// made. Main thread.
void StartAnalytics();

}  // namespace Zorvin
