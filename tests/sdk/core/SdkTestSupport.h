// Shared fixtures of the SDK core tests: a captured debug log, a temporary data directory and a
// fake SDK clock.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "sdk/core/Data/ZFile.h"
#include "sdk/core/Utils/ZTime.h"
#include "engine/core/Application.h"

namespace ZorvinTest {

/// Collects debug-log lines while alive (thread-safe: the engine calls the sink under its lock).
class LogCapture {
 public:
  struct Line {
    eng::LogLevel level;
    std::string text;
  };
  LogCapture() {
    eng::Debug::SetEnabled(true);
    eng::Debug::SetSink([this](eng::LogLevel level, std::string_view text) {
      std::lock_guard lock(_mutex);
      _lines.push_back(Line{level, std::string(text)});
    });
  }
  ~LogCapture() { eng::Debug::SetSink(nullptr); }
  std::vector<Line> Lines() const {
    std::lock_guard lock(_mutex);
    return _lines;
  }
  /// How many lines contain the text (at any level, or at one level).
  int Count(const std::string& text) const {
    int n = 0;
    for (auto& l : Lines()) n += l.text.find(text) != std::string::npos ? 1 : 0;
    return n;
  }
  int Count(const std::string& text, eng::LogLevel level) const {
    int n = 0;
    for (auto& l : Lines()) n += (l.level == level && l.text.find(text) != std::string::npos) ? 1 : 0;
    return n;
  }
  /// The lines that contain the text, in order.
  std::vector<std::string> Matching(const std::string& text) const {
    std::vector<std::string> out;
    for (auto& l : Lines())
      if (l.text.find(text) != std::string::npos) out.push_back(l.text);
    return out;
  }
  void Clear() {
    std::lock_guard lock(_mutex);
    _lines.clear();
  }

 private:
  mutable std::mutex _mutex;
  std::vector<Line> _lines;
};

/// A fresh persistent data directory for the engine and ZFile, removed afterwards.
class TempDataDir {
 public:
  TempDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sdkcore-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    path = mkdtemp(buffer.data());
    eng::Application::SetPersistentDataPath(path);
    Zorvin::ZFile::Init();
  }
  ~TempDataDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string PoolPath() const { return path + "/data/Sdk/Data.txt"; }
  std::string path;
};

/// A settable SDK clock (milliseconds since 1970 UTC) while alive.
class FakeClock {
 public:
  explicit FakeClock(std::int64_t startMillis = 1'700'000'000'000) : _millis(startMillis) {
    Zorvin::ZTime::SetSource([this] {
      return Zorvin::ZTime::TimePoint(std::chrono::milliseconds(_millis.load()));
    });
  }
  ~FakeClock() { Zorvin::ZTime::SetSource(nullptr); }
  void Advance(std::chrono::milliseconds by) { _millis += by.count(); }
  std::int64_t Millis() const { return _millis.load(); }

 private:
  std::atomic<std::int64_t> _millis;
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

}  // namespace ZorvinTest
