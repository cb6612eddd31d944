// The SDK clock: the clock passed in, else the system clock following the published engine instant.
#include "sdk/core/Utils/ZTime.h"

#include <atomic>
#include <ctime>
#include <memory>
#include <mutex>

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Zorvin {
namespace {
// Supplies the SDK's time from a clock given to SetClock, else from the last published engine
// instant, else from the system clock. PublishEngineTime copies the engine's time into atomics, so
// other threads read it without touching the engine. Between two publications the SystemClock
// keeps returning the same instant.
std::mutex g_clockMutex;
std::shared_ptr<const ZClock> g_clock;  // guarded by g_clockMutex; null: the system clock
std::atomic<bool> g_clockSet{false};
std::atomic<std::int64_t> g_publishedMicros{0};
std::atomic<bool> g_published{false};

const SystemClock& TheSystemClock() {
  static const SystemClock* clock = new SystemClock();  // never destroyed: workers read it at exit
  return *clock;
}
}  // namespace

ZClock::TimePoint SystemClock::Now() const {
  if (g_published.load(std::memory_order_acquire))
    return TimePoint(std::chrono::microseconds(g_publishedMicros.load(std::memory_order_acquire)));
  return std::chrono::system_clock::now();
}

ZTime::TimePoint ZTime::Now() {
  // The flag spares readers the mutex while no clock is set. The pointer is tested again below
  // because SetClock may clear it between the flag read and the lock.
  if (g_clockSet.load(std::memory_order_acquire)) {
    std::shared_ptr<const ZClock> clock;
    {
      std::lock_guard lock(g_clockMutex);
      // The copy keeps the clock alive while its Now() runs outside the lock, even if SetClock
      // replaces it.
      clock = g_clock;
    }
    if (clock) return clock->Now();
  }
  return TheSystemClock().Now();
}

std::int64_t ZTime::CurrentTimeMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Now().time_since_epoch()).count();
}

std::int64_t ZTime::CurrentTimeSec() {
  return std::chrono::duration_cast<std::chrono::seconds>(Now().time_since_epoch()).count();
}

std::string ZTime::DateToString(TimePoint date) {
  std::time_t t = std::chrono::system_clock::to_time_t(date);
  std::tm local{};
  localtime_r(&t, &local);
  return fmt::format("{:04}-{:02}-{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::string ZTime::DateToString(std::chrono::year_month_day date) {
  return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                     static_cast<unsigned>(date.day()));
}

void ZTime::SetClock(std::shared_ptr<const ZClock> clock) {
  std::lock_guard lock(g_clockMutex);
  g_clock = std::move(clock);
  g_clockSet.store(g_clock != nullptr, std::memory_order_release);
}

std::shared_ptr<const ZClock> ZTime::Clock() {
  {
    std::lock_guard lock(g_clockMutex);
    if (g_clock) return g_clock;
  }
  // An aliasing pointer without an owner: it never deletes the static clock.
  return std::shared_ptr<const ZClock>(std::shared_ptr<const ZClock>(), &TheSystemClock());
}

void ZTime::PublishEngineTime() {
  // Without a World the last published instant stays in force.
  if (!eng::World::TryCurrent()) return;
  auto now = eng::Time::Now();
  g_publishedMicros.store(std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count(),
                          std::memory_order_release);
  // Set after the instant, so a reader that sees the flag never gets the initial 0.
  g_published.store(true, std::memory_order_release);
}

}  // namespace Zorvin
