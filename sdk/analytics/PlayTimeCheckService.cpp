// PlayTimeCheckService: play stretches and session messages.
#include "sdk/analytics/PlayTimeCheckService.h"

#include <atomic>
#include <mutex>
#include <optional>

#include "sdk/analytics/BaseZorvinLog.h"
#include "sdk/analytics/LogSendService.h"
#include "sdk/analytics/ZorvinLogs.h"
#include "sdk/core/Core/ZGameObj.h"
#include "sdk/core/Data/ZDataPool.h"
#include "sdk/core/Utils/ZTime.h"
#include "sdk/core/Utils/ZorvinLog.h"

namespace Zorvin {

namespace {
// Tracks play time as stretches between a continue and the next stop. One shared state holds the
// session start, the start of the current stretch and a cached stored total. A stop sends a
// session message whose constructor adds the stretch to the data pool, and a continue then starts
// a new stretch and drops the cache.
struct Stretch {
  std::atomic<std::int64_t> sessionStart;
  std::atomic<std::int64_t> lastPause;
  std::mutex sumMutex;
  std::optional<std::int64_t> sessionsSum;
  // lastPause copies sessionStart, which is initialised first because it is declared first.
  Stretch() : sessionStart(ZTime::CurrentTimeSec()), lastPause(sessionStart.load()) {}
};
Stretch& State() {
  static Stretch state;
  return state;
}
}  // namespace

const std::string& PlayTimeCheckService::SessionUid() {
  static const std::string uid = NewGuidText();
  return uid;
}

void PlayTimeCheckService::Init() {
  const std::int64_t now = ZTime::CurrentTimeSec();
  State().sessionStart = now;
  State().lastPause = now;
  // A repeated Init() restarts the times but must not subscribe again, or each stop would be added
  // to the total more than once.
  static std::once_flag once;
  std::call_once(once, [] {
    ZGameObj::OnGameStop.Add([](const void*, const EventArgs&) { SaveTotalTime(); });
    ZGameObj::OnGameContinue.Add([](const void*, const EventArgs&) { Continue(); });
  });
  AnalyticLogger::Instance().Info("PlayTimeCheckService init complete");
}

std::int64_t PlayTimeCheckService::SessionStartTime() { return State().sessionStart.load(); }

std::int64_t PlayTimeCheckService::CurrentSessionTime() { return ZTime::CurrentTimeSec() - State().lastPause.load(); }

std::int64_t PlayTimeCheckService::SessionsSum() {
  std::int64_t stored;
  {
    std::lock_guard lock(State().sumMutex);
    if (!State().sessionsSum) State().sessionsSum = ZDataPool::Instance().GetOrDefault<std::int64_t>(kTotalKey, 0);
    stored = *State().sessionsSum;
  }
  // With 100 stored seconds, a stretch begun at second 50 and the clock at 80, the result is 100 +
  // 30 = 130.
  return stored + CurrentSessionTime();
}

void PlayTimeCheckService::SaveTotalTime() {
  const std::int64_t t = CurrentSessionTime();
  LogSendService::SendSingleOnNewThread(
      std::make_shared<ZSessionLog>("USER_TOTAL_TIME", LogSpan(static_cast<double>(t)), std::nullopt));
  AnalyticLogger::Instance().Info("Duration from last Pause : " + std::to_string(t));
}

void PlayTimeCheckService::Continue() {
  State().lastPause = ZTime::CurrentTimeSec();
  std::lock_guard lock(State().sumMutex);
  // The stop has changed the total in the pool, so the next SessionsSum() has to read it again.
  State().sessionsSum.reset();
}

}  // namespace Zorvin
