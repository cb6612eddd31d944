// Test fixtures shared by the SDK's test programs: a fake SDK clock and a captured debug log.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"

namespace Zorvin::Testing {

/// A fake SDK clock (ZTime's source while alive), settable from the test and read from any thread.
class FakeClock {
 public:
  /// 2026-03-10 12:00:00 UTC.
  static constexpr std::int64_t kStartMillis = 1'773'144'000'000;
  FakeClock();
  ~FakeClock();
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;
  void Set(std::int64_t millis) { _millis.store(millis); }
  void Advance(std::chrono::milliseconds by) { _millis.fetch_add(by.count()); }
  std::int64_t Millis() const { return _millis.load(); }

 private:
  std::atomic<std::int64_t> _millis{kStartMillis};
};

/// Captures debug-log lines (from any thread) while alive; the log is switched on meanwhile.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  /// Lines written at `level`.
  std::vector<std::string> Lines(eng::LogLevel level) const;
  /// True when a line at `level` contains `part`.
  bool Contains(eng::LogLevel level, const std::string& part) const;
  /// Lines (of any level / of `level`) that contain `part`.
  int Count(const std::string& part) const;
  int Count(const std::string& part, eng::LogLevel level) const;
  std::vector<std::string> Matching(const std::string& part) const;
  /// Every line, one per row.
  std::string All() const;

 private:
  mutable std::mutex _mutex;
  std::vector<std::pair<eng::LogLevel, std::string>> _lines;
};

}  // namespace Zorvin::Testing
