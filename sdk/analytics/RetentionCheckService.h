// RetentionCheckService: counts calendar days with a run and reports each new one; provides the
// retention day every message carries.
#pragma once

#include <chrono>
#include <cstdint>

namespace Zorvin {

/// Retention tracking. Any thread for the reads; Init on the main thread.
class RetentionCheckService {
 public:
  /// Data-pool key of the last run's local date-time.
  static constexpr const char* kLatestDateKey = "LATEST_DATE";

  /// Start hook after the first scene has loaded: on the first run or a new calendar day adds an
  /// active day and schedules a retention message (sent once SDK start-up has succeeded); then stores
  /// now as the last run.
  static void Init();
  /// Whole days from the first login's date to today (0 when today is not later).
  static std::int32_t Retention();
  /// Whether today is later than the date of the last recorded run.
  static bool RetentionChanged();
  static std::int32_t ActiveDays();
  static std::chrono::year_month_day FirstLoginDate();
};

}  // namespace Zorvin
