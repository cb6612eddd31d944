// ZTime: the SDK's calendar clock (UTC milliseconds and seconds, day numbers, date texts).
// Follows the engine's calendar time; tests replace the source with a fake clock.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace Zorvin {

/// The SDK clock. By default it follows eng::Time::Now() (calendar time that moves with the simulated
/// clock in headless runs): the host object publishes the engine's time every frame and on every
/// pause, focus and quit notification, and every thread reads the last published instant. Before the
/// first publication it reads the system clock. Any thread.
class ZTime {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  using Source = std::function<TimePoint()>;

  /// The current instant.
  static TimePoint Now();
  /// The current UTC time in milliseconds since 1970-01-01 UTC.
  static std::int64_t CurrentTimeMillis();
  /// The current UTC time in whole seconds since 1970-01-01 UTC.
  static std::int64_t CurrentTimeSec();
  /// The date as "yyyy-MM-dd" (the instant's local calendar date).
  static std::string DateToString(TimePoint date);
  /// The date as "yyyy-MM-dd" for a calendar date.
  static std::string DateToString(std::chrono::year_month_day date);
  /// The UTC day number of a millisecond time: milliseconds / 86 400 000 (integer division).
  static std::int64_t DateSinceEpoch(std::int64_t milliseconds) { return milliseconds / 86'400'000; }

  /// Replaces the time source (tests: a fake clock). The source may be called from any thread.
  /// Pass nullptr to follow the engine again.
  static void SetSource(Source source);
  /// Publishes eng::Time::Now() as the SDK's current time. Main thread only (the host calls it).
  static void PublishEngineTime();
};

}  // namespace Zorvin
