// ZorvinAnalytics: installs the analytics start hook (play time, retention, the remote switch, the
// send service, the resource counter and the flow hooks) on the engine's after-first-scene stage.
#pragma once

#include <chrono>
#include <string>

namespace Zorvin {

/// Registers the analytics start hook (call once at program start, beside the core's hooks). Main
/// thread.
void InstallAnalyticsStartHooks();
/// What the start hook runs, in order: PlayTimeCheckService::Init, RetentionCheckService::Init,
/// AnalyticConfigs::AssignEvent, then the send service, the resource counter and the flow hooks are
/// made. Main thread.
void StartAnalytics();

/// Ends every SDK thread before the program exits (call at quit, after the game's stop has written
/// the pool file and the stored settings are saved). Work in flight gets `grace` to finish; then
/// the process's sender is cancelled, so requests still waiting end at once (what they carried stays
/// stored for the next start), and every worker and single-message thread is joined. If messages
/// left the store meanwhile (they went out), the pool file is written again; libcurl's global
/// clean-up comes last. Later calls do nothing. Main thread.
void ShutDownSdk(std::chrono::milliseconds grace = std::chrono::milliseconds(300));

}  // namespace Zorvin
