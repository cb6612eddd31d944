// GamepadHaptics: controller hot-plug and rumble strengths.
#include "app/sdl/GamepadHaptics.h"

namespace Tavro::Desktop {

// Keeps the open game controllers in one map, keyed by joystick instance ID, and plays impacts on
// all of them. The constructor opens the pads already connected; after that, Handle must see SDL's
// device events for the map to stay current.
GamepadHaptics::GamepadHaptics() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i))
      if (SDL_GameController* c = SDL_GameControllerOpen(i))
        _pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
}

GamepadHaptics::~GamepadHaptics() {
  for (auto& [id, c] : _pads) SDL_GameControllerClose(c);
}

bool GamepadHaptics::Handle(const SDL_Event& e) {
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    // An added event carries a device index, a removed event an instance ID, so the ID is looked
    // up here to let the removal find its entry.
    if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
      _pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
    return true;
  }
  if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
    if (auto it = _pads.find(e.cdevice.which); it != _pads.end()) {
      SDL_GameControllerClose(it->second);
      _pads.erase(it);
    }
    return true;
  }
  return false;
}

int GamepadHaptics::Impact(eng::HapticImpact impact) {
  // Light: a short tick on the high-frequency motor; medium: both motors, a little longer.
  const Uint16 low = impact == eng::HapticImpact::Light ? 0x1800 : 0x7000;
  const Uint16 high = impact == eng::HapticImpact::Light ? 0x5000 : 0x9000;
  const Uint32 ms = impact == eng::HapticImpact::Light ? 35 : 90;
  int n = 0;
  // A pad that refuses the rumble is left out of the count but stays open.
  for (auto& [id, c] : _pads)
    if (SDL_GameControllerRumble(c, low, high, ms) == 0) ++n;
  return n;
}

}  // namespace Tavro::Desktop
