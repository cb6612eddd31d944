// GamepadHaptics: the desktop's haptics backend — rumble on every connected game controller that
// supports it (light and medium impacts), nothing when no pad is present. Depends on SDL.
#pragma once

#include <SDL.h>

#include <map>

#include "engine/audio/Haptics.h"

namespace Tavro::Desktop {

/// Opens and closes controllers as they come and go. Main thread only.
class GamepadHaptics {
 public:
  GamepadHaptics();
  ~GamepadHaptics();
  GamepadHaptics(const GamepadHaptics&) = delete;
  GamepadHaptics& operator=(const GamepadHaptics&) = delete;

  /// Handles SDL_CONTROLLERDEVICEADDED / REMOVED; true when it was one of those.
  bool Handle(const SDL_Event& e);
  /// Rumbles every open pad; returns how many accepted it.
  int Impact(eng::HapticImpact impact);
  int padCount() const { return static_cast<int>(_pads.size()); }

 private:
  std::map<SDL_JoystickID, SDL_GameController*> _pads;
};

}  // namespace Tavro::Desktop
