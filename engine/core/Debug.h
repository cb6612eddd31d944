// Debug: the engine's debug log (thread-safe), with a switch that silences it for the rest of a run.
// Lines go to the terminal (standard error) and, once opened, to a log file. Depends on the standard
// library only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Info, Warning, Error };

/// The debug log. Every function may be called from any thread.
///
/// A line may carry colour markup, `<color=#rrggbb> text </color>` (the SDK's channels write it). The
/// terminal shows it as ANSI colour when standard error is a terminal, else as plain text; the log
/// file always gets the plain text. Plain text is the line without the tags and without the one space
/// of padding inside each tag pair; the words themselves are never changed.
namespace Debug {
/// Writes an information line (when the log is enabled).
void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
void Write(LogLevel level, std::string_view message);
/// Writes a line whatever the switch says: the program's own reports (a script line that did nothing,
/// say), which must reach the player even after the game switched its log off.
void WriteAlways(LogLevel level, std::string_view message);
/// Switches the log on or off (the game's first scene switches it off for release runs). While the
/// log is kept on (SetKeptOn), switching it off has no effect.
void SetEnabled(bool enabled);
bool IsEnabled();
/// Keeps the log on for the whole run (--verbose), whatever SetEnabled is asked later.
void SetKeptOn(bool keptOn);

/// The lowest level the terminal shows (default: Info; the program sets Warning, or Info with
/// --verbose). The log file gets every level.
void SetTerminalLevel(LogLevel lowest);
/// Whether the terminal gets ANSI colour for colour markup (default: whether standard error is a
/// terminal).
void SetTerminalColour(bool ansi);
/// Sends every line from now on to this file too (created or emptied; each line is flushed). Returns
/// an empty text on success, else what failed. A file already open is closed first.
std::string OpenLogFile(const std::string& path);
void CloseLogFile();

/// The line's text without colour markup (see above).
std::string PlainText(std::string_view message);
/// The line's colour markup turned into ANSI escape sequences (24-bit colour, reset at the end tag).
std::string AnsiText(std::string_view message);

/// Replaces where lines go (default: the terminal and the log file above). The sink is called under
/// the log's lock and gets each line as written, markup and all: it must not log itself. Pass nullptr
/// to restore the default.
using Sink = std::function<void(LogLevel, std::string_view)>;
void SetSink(Sink sink);
}  // namespace Debug

}  // namespace eng
