// The debug log: one lock, a switch, and a replaceable sink.
#include "engine/core/Debug.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace eng::Debug {
namespace {
std::mutex& LogMutex() {
  static std::mutex m;
  return m;
}
std::atomic<bool> g_enabled{true};
Sink& CurrentSink() {
  static Sink s;
  return s;
}
}  // namespace

void Write(LogLevel level, std::string_view message) {
  if (!g_enabled.load(std::memory_order_relaxed)) return;
  std::lock_guard lock(LogMutex());
  if (auto& sink = CurrentSink()) {
    sink(level, message);
    return;
  }
  const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}
void Log(std::string_view message) { Write(LogLevel::Info, message); }
void LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void LogError(std::string_view message) { Write(LogLevel::Error, message); }
void SetEnabled(bool enabled) { g_enabled.store(enabled); }
bool IsEnabled() { return g_enabled.load(); }
void SetSink(Sink sink) {
  std::lock_guard lock(LogMutex());
  CurrentSink() = std::move(sink);
}

}  // namespace eng::Debug
