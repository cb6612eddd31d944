// Debug: the engine's debug log (thread-safe), with a switch that silences it for the rest of a run.
// Depends on the standard library only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Info, Warning, Error };

/// The debug log. Every function may be called from any thread.
namespace Debug {
/// Writes an information line (when the log is enabled).
void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
void Write(LogLevel level, std::string_view message);
/// Switches the log on or off (the game's first scene switches it off for release runs).
void SetEnabled(bool enabled);
bool IsEnabled();
/// Replaces where lines go (default: standard error). The sink is called under the log's lock:
/// it must not log itself. Pass nullptr to restore the default.
using Sink = std::function<void(LogLevel, std::string_view)>;
void SetSink(Sink sink);
}  // namespace Debug

}  // namespace eng
