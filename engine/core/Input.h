// Input: device-independent input events (named buttons, keys, pointers) queued for the next frame.
// Depends on Math. The front end and the input-script player post events; the UI and game read them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

/// One input event. Pointer positions are in design pixels of the UI (origin top-left, y down).
struct InputEvent {
  enum class Kind { ButtonDown, ButtonUp, Key, PointerDown, PointerUp, PointerMove, Click };
  Kind kind = Kind::Key;
  std::string name;   ///< button name (ButtonDown/Up), key name (Key), object path (Click)
  Vec2 position{};    ///< pointer position (Pointer*)
  int pointerId = 0;  ///< finger or mouse id (Pointer*)
};

/// The input queue and the state of named buttons. Main thread only.
namespace Input {
/// Queues an event; it is delivered at the start of the next frame, before any fixed step.
void Post(InputEvent event);
/// Subscribes a listener that sees every delivered event, in order. Returns an id for Unlisten.
int Listen(std::function<void(const InputEvent&)> listener);
void Unlisten(int id);
/// Whether a named button is held (from ButtonDown/ButtonUp events).
bool GetButton(const std::string& name);
/// True in the frame in which the button went down / up.
bool GetButtonDown(const std::string& name);
bool GetButtonUp(const std::string& name);
/// Delivers the queued events (called by the World at the start of a frame).
void Dispatch();
/// Drops queued events, button states and listeners (new World).
void Reset();
}  // namespace Input

}  // namespace eng
