// Shared fixture pieces for the config and repository tests: a private data directory, a fake SDK
// clock, a clean data pool and repositories, and a captured debug log.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"

namespace Zorvin::Testing {

/// A fake SDK clock, settable from the test thread and read from any thread.
class FakeClock {
 public:
  /// 2026-03-10 12:00:00 UTC.
  static constexpr std::int64_t kStartMillis = 1'773'144'000'000;
  FakeClock();
  ~FakeClock();
  void Set(std::int64_t millis) { _millis.store(millis); }
  void Advance(std::chrono::milliseconds by) { _millis.fetch_add(by.count()); }
  std::int64_t Millis() const { return _millis.load(); }

 private:
  std::atomic<std::int64_t> _millis{kStartMillis};
};

/// Captures debug-log lines while alive.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  std::vector<std::string> Lines(eng::LogLevel level) const;
  bool Contains(eng::LogLevel level, const std::string& part) const;
  std::string All() const;

 private:
  mutable std::mutex _mutex;
  std::vector<std::pair<eng::LogLevel, std::string>> _lines;
};

/// Base fixture: UTC local time, a private data directory, a fake clock, an empty data pool, and
/// every config and repository cache forgotten (as in a new process with no stored file).
class SdkConfigTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  /// Forgets the repositories' and config classes' in-memory caches but keeps the pool: what the
  /// next process would see after the pool was saved.
  static void SimulateRestart();

  FakeClock clock;
  LogCapture log;
};

}  // namespace Zorvin::Testing
