// ZTime: the SDK's calendar clock (UTC milliseconds and seconds, day numbers, date texts). The clock
// is passed in as a ZClock: the system clock (following the engine's calendar time) unless tests pass
// a fake one.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace Zorvin {

/// A source of the current instant. Implementations are read from any thread.
class ZClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  virtual ~ZClock() = default;
  virtual TimePoint Now() const = 0;
};

/// The production clock: eng::Time::Now() (calendar time that moves with the simulated clock in
/// headless runs) as last published by ZTime::PublishEngineTime(), or the system clock before the
/// first publication.
class SystemClock : public ZClock {
 public:
  TimePoint Now() const override;
};

/// The SDK clock: every SDK reading of the time goes through it. It asks the clock passed in with
/// SetClock (the SystemClock unless one was passed). The host object publishes the engine's time
/// every frame and on every pause, focus and quit notification. Any thread.
class ZTime {
 public:
  using TimePoint = ZClock::TimePoint;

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

  /// Passes in the clock (tests: a fake one); nullptr goes back to the SystemClock. Any thread.
  static void SetClock(std::shared_ptr<const ZClock> clock);
  /// The clock in use.
  static std::shared_ptr<const ZClock> Clock();
  /// Publishes eng::Time::Now() as the SDK's current time. Main thread only (the host calls it).
  static void PublishEngineTime();
};

}  // namespace Zorvin
