// InputBindings: which keyboard key or gamepad button does what, with defaults and remapping from a
// JSON settings file in the data directory. Depends on SDL (key names) and nlohmann-json.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tavro::Desktop {

/// A bad remapping file: the message names the file, the key and what was expected.
class BindingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// What a key or pad button does.
enum class BindAction {
  MoveLeft,
  MoveRight,
  Jump,
  GoDown,
  Shoot,
  Punch,
  ShootOrPunch,  ///< the punch button while it is shown (the hand is equipped), else the shoot button
  Back,          ///< the back key (Escape), always delivered
  Pause,         ///< clicks the on-screen pause button while it is shown
};

/// The action's name in settings files ("MoveLeft", "ShootOrPunch", "Back", ...).
const char* ActionName(BindAction a);
/// Every action name, comma-separated (for error texts).
std::string ActionNames();

/// Key and pad bindings. Keys are SDL key names ("Left", "A", "Space", "Escape"); pad buttons are
/// SDL game-controller button names ("a", "dpleft", "start").
struct InputBindings {
  std::map<std::string, BindAction> keys;
  std::map<std::string, BindAction> pad;

  /// Arrows / A-D move, Space / W / Up jump, X shoots or punches, S / Down go down, Escape back,
  /// P pause; pad: d-pad and left stick move, A jumps, X / B shoot or punch, d-pad down goes down,
  /// Back / B back, Start pause.
  static InputBindings Defaults();
  /// Reads a remapping file over `base`: {"keys": {"K": "Action" | null}, "pad": {...}}; null unbinds.
  /// A missing file gives `base` unchanged. Throws BindingsError naming the file and key.
  static InputBindings LoadFile(const std::string& file, InputBindings base);
  /// The file name inside the data directory.
  static constexpr const char* kFileName = "input.json";
};

}  // namespace Tavro::Desktop
