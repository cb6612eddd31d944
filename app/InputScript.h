// InputScript: the automation input format — one timed event per line — and its parser.
// Depends on the standard library only.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavro::app {

/// One scripted event. `frame` is set for frame-numbered lines, `seconds` for "2.5s" lines.
struct ScriptEvent {
  enum class Verb { Press, Release, Tap, Click, Key, Pause, Resume, FocusLost, FocusGained, Quit };
  std::optional<long long> frame;
  std::optional<double> seconds;
  Verb verb = Verb::Quit;
  std::string name;    ///< button (Press/Release), key (Key) or UI path (Click)
  float x = 0, y = 0;  ///< design pixels (Tap)
  int line = 0;

  /// The event's time in seconds, frame numbers converted with the frame time.
  double TimeSeconds(double frameTime) const { return seconds ? *seconds : static_cast<double>(*frame) * frameTime; }
};

/// Largest script read, in bytes: 16 MiB (about 800,000 lines). A larger file is refused before it
/// is parsed; the events of a 200 MB script took gigabytes.
inline constexpr std::size_t kMaxScriptBytes = std::size_t{16} << 20;
/// Latest time a script may name: 86,400 s, 24 hours of simulated time. A run is played frame by
/// frame up to its last event, so an absurd time ("1e15s") would run for ever.
inline constexpr double kMaxScriptSeconds = 86400.0;
/// Latest frame number a script may name: 5,184,000, the same 24 hours at 60 frames a second.
inline constexpr long long kMaxScriptFrames = 5184000;

/// A malformed script line: the message names the file and line and what was expected.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The button names a script may press (the game's input types).
const std::vector<std::string>& ScriptButtonNames();

/// Parses a whole script; `origin` names the file in errors. Events keep their order of appearance
/// and must not go back in time. Times are plain decimal numbers ("2.5s", ".5s"; no sign, exponent,
/// hex, inf or nan) up to kMaxScriptSeconds, frames whole numbers up to kMaxScriptFrames; a text
/// over kMaxScriptBytes is refused.
std::vector<ScriptEvent> ParseInputScript(const std::string& text, const std::string& origin, double frameTime);
/// Reads and parses a script file; throws ScriptError when it cannot be read or parsed.
std::vector<ScriptEvent> LoadInputScript(const std::string& path, double frameTime);

}  // namespace tavro::app
