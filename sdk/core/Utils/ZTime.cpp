// The SDK clock: a published engine instant, or an injected source.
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
std::mutex g_sourceMutex;
std::shared_ptr<const ZTime::Source> g_source;  // guarded by g_sourceMutex
std::atomic<bool> g_sourceSet{false};
std::atomic<std::int64_t> g_publishedMicros{0};
std::atomic<bool> g_published{false};
}  // namespace

ZTime::TimePoint ZTime::Now() {
  if (g_sourceSet.load(std::memory_order_acquire)) {
    std::shared_ptr<const Source> source;
    {
      std::lock_guard lock(g_sourceMutex);
      source = g_source;
    }
    if (source && *source) return (*source)();
  }
  if (g_published.load(std::memory_order_acquire))
    return TimePoint(std::chrono::microseconds(g_publishedMicros.load(std::memory_order_acquire)));
  return std::chrono::system_clock::now();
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

void ZTime::SetSource(Source source) {
  std::lock_guard lock(g_sourceMutex);
  g_source = source ? std::make_shared<const Source>(std::move(source)) : nullptr;
  g_sourceSet.store(g_source != nullptr, std::memory_order_release);
}

void ZTime::PublishEngineTime() {
  if (!eng::World::TryCurrent()) return;
  auto now = eng::Time::Now();
  g_publishedMicros.store(std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count(),
                          std::memory_order_release);
  g_published.store(true, std::memory_order_release);
}

}  // namespace Zorvin
