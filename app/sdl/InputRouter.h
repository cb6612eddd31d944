// InputRouter: turns SDL mouse, touch, keyboard and gamepad events into the engine's input events.
// Pointers become design-pixel pointer events; keys and pad buttons drive the on-screen buttons by
// name, only while such a button is shown. Depends on SDL, the engine's Input and InputBindings.
#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "app/sdl/InputBindings.h"
#include "app/sdl/Letterbox.h"

namespace Tavro::Desktop {

/// Answers whether the on-screen button of a name ("Jump", "MoveLeft", "Shoot", "Punch", "GoDown",
/// "Pause") is shown now, with the hierarchy path of its object (used for clicks); nullopt when hidden.
using ButtonResolver = std::function<std::optional<std::string>(const std::string& button)>;

/// The default resolver: an active object named like the button (or the button's name followed by
/// "Button") in the current World, searched depth first. The game can give a resolver of its own.
std::optional<std::string> FindShownButtonByName(const std::string& button);

/// Routes device events to eng::Input. Main thread only.
class InputRouter {
 public:
  InputRouter(InputBindings bindings, ButtonResolver resolver);

  /// The window's current size and the letterbox of the design area in it.
  void SetView(int windowW, int windowH, const Letterbox& box) {
    _windowW = windowW;
    _windowH = windowH;
    _box = box;
  }
  /// Size of the pointer space (the UI's screen, e.g. 1920 x 1080); pointer positions are design
  /// pixels scaled into it. Default: the 1280 x 720 design resolution.
  void SetPointerSpace(float width, float height) {
    _pointerScaleX = width / 1280.0f;
    _pointerScaleY = height / 720.0f;
  }
  /// Handles one event; true when it was an input event.
  bool Handle(const SDL_Event& e);
  /// Releases every held button and pointer (focus loss: key-ups may never come).
  void ReleaseAll();

  /// Names of the buttons held down by keys or the pad now.
  std::set<std::string> heldButtons() const;

 private:
  void Press(const std::string& source, BindAction action);
  void Release(const std::string& source);
  void Pointer(SDL_EventType type, int pointerId, float windowX, float windowY);
  void Stick(float x);

  InputBindings _bindings;
  ButtonResolver _resolver;
  int _windowW = 1280, _windowH = 720;
  Letterbox _box = Letterbox::Fit(1280, 720, 1280, 720);
  // Which button each held key or pad button pressed, and how many sources hold each button.
  std::map<std::string, std::string> _heldBy;
  std::map<std::string, int> _holdCount;
  std::map<SDL_FingerID, int> _fingers;
  std::set<int> _pointersDown;
  int _stickDir = 0;
  float _pointerScaleX = 1.0f, _pointerScaleY = 1.0f;
};

}  // namespace Tavro::Desktop
