// MaterialLooks: what an enabled material keyword makes the renderer draw, registered by the game.
// Depends on the standard library only. The engine knows no keyword by name.
#pragma once

#include <optional>
#include <string>

namespace eng {

/// A pulsing, hue-cycling additive copy of a sprite drawn right after it. At game time t (seconds)
/// the pulse is p = 0.5 + 0.5 sin(t * pulseRate) in [0, 1]; the copy is the sprite's size times
/// (scale + scalePulse * p), coloured by a full-saturation hue cycle at t * hueTurnsPerSecond turns,
/// with alpha (alpha + alphaPulse * p) times the sprite's own alpha.
struct GlowLook {
  float scale = 1.0f;              ///< size of the copy relative to the sprite at the pulse's low point
  float scalePulse = 0.0f;         ///< extra relative size at the pulse's high point
  double pulseRate = 0.0;          ///< radians per second of the pulse's sine
  double hueTurnsPerSecond = 0.0;  ///< speed of the hue cycle, full turns per second
  float alpha = 1.0f;              ///< alpha at the low point (times the sprite's alpha), 0..1
  float alphaPulse = 0.0f;         ///< extra alpha at the high point
};

/// What one keyword adds to the drawing of a simple (not tiled or sliced) sprite whose material
/// has it enabled. A keyword without a registered look changes nothing.
struct KeywordLook {
  /// The glow drawn over the sprite, if any.
  std::optional<GlowLook> glow;
};

/// The registry from keyword name to look. Filled by the game at start-up (before the first frame is
/// drawn) and read by the render system while it builds draw lists. Main thread only.
namespace MaterialLooks {
/// Registers (or replaces) the look of `keyword`; safe to repeat.
void Register(const std::string& keyword, KeywordLook look);
/// The look of `keyword`, or null when none was registered. The pointer stays valid until the
/// keyword is registered again or the registry is cleared.
const KeywordLook* Find(const std::string& keyword);
/// Forgets every look (tests).
void Clear();
}  // namespace MaterialLooks

}  // namespace eng
