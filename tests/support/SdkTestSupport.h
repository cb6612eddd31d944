// Test fixtures shared by every SDK test program: the fake SDK clock, the captured debug log, a
// private data directory and a bounded wait for work on real worker threads.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "sdk/core/Utils/ZTime.h"

namespace Testing {

/// A fake SDK clock: while alive it is the clock passed to ZTime; set and advanced by the test, read
/// from any thread. Never sleeps: time moves only when the test moves it.
class FakeClock {
 public:
  /// 2026-03-10 12:00:00 UTC.
  static constexpr std::int64_t kStartMillis = 1'773'144'000'000;
  explicit FakeClock(std::int64_t startMillis = kStartMillis);
  ~FakeClock();
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;
  void Set(std::int64_t millis) { _state->millis.store(millis); }
  void Advance(std::chrono::milliseconds by) { _state->millis.fetch_add(by.count()); }
  std::int64_t Millis() const { return _state->millis.load(); }

 private:
  struct State : Zorvin::ZClock {
    explicit State(std::int64_t start) : millis(start) {}
    TimePoint Now() const override { return TimePoint(std::chrono::milliseconds(millis.load())); }
    std::atomic<std::int64_t> millis;
  };
  std::shared_ptr<State> _state;
};

/// Captures debug-log lines (from any thread) while alive; the log is switched on meanwhile.
class LogCapture {
 public:
  struct Line {
    eng::LogLevel level;
    std::string text;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  /// Every line, in order.
  std::vector<Line> Lines() const;
  /// The texts of the lines written at `level`.
  std::vector<std::string> Lines(eng::LogLevel level) const;
  /// True when a line at `level` contains `part`.
  bool Contains(eng::LogLevel level, const std::string& part) const;
  /// Lines (of any level / of `level`) that contain `part`.
  int Count(const std::string& part) const;
  int Count(const std::string& part, eng::LogLevel level) const;
  /// The texts of the lines that contain `part`, in order.
  std::vector<std::string> Matching(const std::string& part) const;
  /// Every line, one per row.
  std::string All() const;
  void Clear();

 private:
  mutable std::mutex _mutex;
  std::vector<Line> _lines;
};

/// A fresh persistent data directory for the engine and ZFile, removed afterwards.
class TempDataDir {
 public:
  TempDataDir();
  ~TempDataDir();
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;
  /// The data pool's file.
  std::string PoolPath() const { return path + "/data/Sdk/Data.txt"; }
  std::string path;
};

/// Waits (polling) until the condition holds, at most `limit` of real time; gives back the condition.
/// Used where a real worker thread must finish, never as a fixed delay.
template <class F>
bool WaitUntil(F&& condition, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

}  // namespace Testing
