// ZFunnelLog and ZFilteredFunnelLog: funnel steps recorded per device.
#include "engine/core/Debug.h"
#include "sdk/analytics/ZorvinLogs.h"
#include "sdk/core/Data/ZDataPool.h"
#include "sdk/core/Utils/ZTime.h"

namespace Zorvin {

ZFunnelLog::ZFunnelLog() { apiId = GetApiId(); }

ZFunnelLog::ZFunnelLog(std::string funnelName_, std::string action_, std::int32_t priority_,
                       std::optional<std::int32_t> currentLevel_) {
  LogParams({funnelName_, action_, std::to_string(priority_), ParamText(currentLevel_)});
  ZDataPool& pool = ZDataPool::Instance();
  // Step 3 of a funnel "shop" looks for the key "shop2"; step 0 has no predecessor. A gap is only
  // reported, and the message is still built.
  if (priority_ != 0 && !pool.HasKey(funnelName_ + std::to_string(priority_ - 1)))
    eng::Debug::LogError("Dwh Log invalid logic : Funnel " + funnelName_ +
                         " not created in order in this device instance");
  // Stores the time of the first visit to this step. A repeat logs an error and returns the old
  // time, so the original mark survives.
  pool.Compute<std::optional<DateTime>>(
      funnelName_ + std::to_string(priority_), [&](bool present, std::optional<DateTime> joined) {
        if (!present || !joined) return std::optional<DateTime>(DateTime::UtcNow());
        eng::Debug::LogError("Dwh Log invalid logic : This device already joined the funnel " + funnelName_ +
                             " of the priority " + std::to_string(priority_));
        return joined;
      });
  // Today's local midnight, as an instant shown in UTC.
  const DateTime now = DateTime::Now();
  // The local date is first read as if it were UTC, then the offset is subtracted. With an offset
  // of 420 minutes, local 00:00 becomes 17:00 UTC of the day before.
  const auto midnightLocal = std::chrono::sys_seconds(std::chrono::sys_days(now.Date()).time_since_epoch());
  const DateTime todayMidnight{midnightLocal - std::chrono::minutes(now.offsetMinutes), 0};
  // This has to follow the Compute call: filling the step 0 key earlier would make a first step 0
  // look already joined. For a later step without a step 0, today's midnight stands in.
  const DateTime firstStep = pool.GetOrSet<DateTime>(funnelName_ + "0", todayMidnight);
  funnelDay = ZTime::DateToString(firstStep.ToLocal().Date());
  funnelName = std::move(funnelName_);
  action = std::move(action_);
  // Only the message field gets the checked number; the pool keys above were built from the raw
  // argument.
  priority = CheckNumberNonNegative(priority_, "priority");
  currentLevel = currentLevel_;
  apiId = GetApiId();
}

ZFilteredFunnelLog::ZFilteredFunnelLog() = default;

// The flag is read at send time, so it can still be cleared after construction.
void ZFilteredFunnelLog::Send() {
  if (logValid) ZFunnelLog::Send();
}

}  // namespace Zorvin
