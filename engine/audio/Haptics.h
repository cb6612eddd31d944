// Haptics: the device-independent seam for short vibrations (a light and a medium impact). The
// desktop front end plugs in gamepad rumble; without a backend impacts are only counted.
// Depends on the standard library only.
#pragma once

#include <functional>

namespace eng {

/// Strength of one haptic impact.
enum class HapticImpact { Light, Medium };

/// Main thread only.
namespace Haptics {
/// Plays one impact on the installed backend (nothing without one); always counted.
void Impact(HapticImpact impact);
/// Installs the backend (nullptr removes it). The backend must not call Impact itself.
void SetBackend(std::function<void(HapticImpact)> backend);
/// Impacts requested since the last ResetCounts (tests and dumps).
int lightCount();
int mediumCount();
void ResetCounts();
}  // namespace Haptics

}  // namespace eng
