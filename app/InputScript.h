// InputScript: the automation input format — one timed event per line — and its parser.
// Depends on the standard library only.
#pragma once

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
  std::string name;  ///< button (Press/Release), key (Key) or UI path (Click)
  float x = 0, y = 0;  ///< design pixels (Tap)
  int line = 0;

  /// The event's time in seconds, frame numbers converted with the frame time.
  double TimeSeconds(double frameTime) const { return seconds ? *seconds : static_cast<double>(*frame) * frameTime; }
};

/// A malformed script line: the message names the file and line and what was expected.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The button names a script may press (the game's input types).
const std::vector<std::string>& ScriptButtonNames();

/// Parses a whole script; `origin` names the file in errors. Events keep their order of appearance
/// and must not go back in time.
std::vector<ScriptEvent> ParseInputScript(const std::string& text, const std::string& origin, double frameTime);
/// Reads and parses a script file; throws ScriptError when it cannot be read or parsed.
std::vector<ScriptEvent> LoadInputScript(const std::string& path, double frameTime);

}  // namespace tavro::app
