// ZFlowLog: flow steps, their process-wide statics and the continue and stop hooks.
#include <mutex>

#include "sdk/analytics/LogSendService.h"
#include "sdk/analytics/PlayTimeCheckService.h"
#include "sdk/analytics/ZorvinLogs.h"
#include "sdk/config/ZPlayerInfoRepo.h"
#include "sdk/core/Core/ZGameObj.h"
#include "sdk/core/Utils/ZTime.h"

namespace Zorvin {

namespace {
// Makes reading and replacing LastAction and LastActionTime one step, so two messages built at
// once cannot both start from the same previous action.
std::mutex gFlowMutex;
}

const std::string& ZFlowLog::SessionGuid() {
  static const std::string guid = NewGuidText();
  return guid;
}

void ZFlowLog::EnsureHooks() {
  // The once flag keeps repeated calls from adding the handlers again, which would send each
  // continue and stop message more than once.
  static std::once_flag once;
  std::call_once(once, [] {
    ZGameObj::OnGameContinue.Add(
        [](const void*, const EventArgs&) { std::make_shared<ZFlowLog>("GameContinue", std::nullopt)->Send(); });
    ZGameObj::OnGameStop.Add([](const void*, const EventArgs&) {
      LogSendService::SendSingleOnNewThread(std::make_shared<ZFlowLog>("GameStop", std::nullopt));
    });
  });
}

ZFlowLog::ZFlowLog() {
  sessionUid = SessionGuid();
  apiId = GetApiId();
}

ZFlowLog::ZFlowLog(std::string actionName, std::optional<std::int32_t> currentLevel_) {
  LogParams({actionName, ParamText(currentLevel_)});
  {
    std::lock_guard lock(gFlowMutex);
    // The first step is measured from the session start. With a start at 1000, a step at 1012 gets
    // aFrom "GameStart" and aTime 12, and the next one at 1030 gets 18.
    if (LastActionTime == -1) LastActionTime = PlayTimeCheckService::SessionStartTime();
    const std::int64_t now = ZTime::CurrentTimeSec();
    // aFrom must be taken before LastAction is overwritten below.
    aFrom = LastAction;
    aTo = std::move(actionName);
    aTime = static_cast<std::int32_t>(now - LastActionTime);
    LastActionTime = now;
    LastAction = aTo;
  }
  sessionId = ZPlayerInfoRepo::SessionId();
  sessionUid = SessionGuid();
  currentLevel = currentLevel_;
  apiId = GetApiId();
}

}  // namespace Zorvin
