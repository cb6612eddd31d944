// RetentionCheckService: active days and retention messages.
#include "sdk/analytics/RetentionCheckService.h"

#include "sdk/analytics/ZorvinLogs.h"
#include "sdk/config/ZPlayerInfoRepo.h"
#include "sdk/core/Core/WaitInit.h"
#include "sdk/core/Data/ZDataPool.h"
#include "sdk/core/Utils/ZorvinLog.h"

namespace Zorvin {

namespace {
std::chrono::year_month_day Today() { return DateTime::Now().Date(); }

// The message names the day of this run (the day it counted as active), whenever it goes out.
void ScheduleRetentionMessage(std::chrono::year_month_day runDay) {
  std::make_shared<WaitInit>([runDay] { std::make_shared<ZRetentionLog>(runDay)->Send(); })->Schedule();
}
}  // namespace

std::int32_t RetentionCheckService::Retention() {
  const auto days = (std::chrono::sys_days(Today()) - std::chrono::sys_days(ZPlayerInfoRepo::FirstLoginDate())).count();
  return days > 0 ? static_cast<std::int32_t>(days) : 0;
}

bool RetentionCheckService::RetentionChanged() {
  const DateTime latest =
      ZDataPool::Instance().GetOrDefault<DateTime>(kLatestDateKey, ZPlayerInfoRepo::FirstLogInDateTime());
  return std::chrono::sys_days(Today()) > std::chrono::sys_days(latest.Date());
}

std::int32_t RetentionCheckService::ActiveDays() { return ZPlayerInfoRepo::ActiveDays(); }

std::chrono::year_month_day RetentionCheckService::FirstLoginDate() { return ZPlayerInfoRepo::FirstLoginDate(); }

void RetentionCheckService::Init() {
  ZDataPool& pool = ZDataPool::Instance();
  const bool changed = RetentionChanged();
  bool newDay = false;
  pool.Compute<std::optional<DateTime>>(kLatestDateKey, [&](bool present, std::optional<DateTime> latest) {
    if (!present || !latest) {
      newDay = true;
      return std::optional<DateTime>(ZPlayerInfoRepo::FirstLogInDateTime());
    }
    newDay = changed;
    return latest;
  });
  // The repository writes its own pool key; done outside this key's callback.
  if (newDay) {
    ZPlayerInfoRepo::SetActiveDays(ZPlayerInfoRepo::ActiveDays() + 1);
    ScheduleRetentionMessage(Today());
  }
  pool.Save<DateTime>(kLatestDateKey, DateTime::Now());
  AnalyticLogger::Instance().Info("RetentionCheckService init complete");
}

}  // namespace Zorvin
