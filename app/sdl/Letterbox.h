// Letterbox: fitting the 16:9 design resolution into any window size, and mapping window pixels to
// design pixels. Pure maths, no SDL.
#pragma once

namespace Tavro::Desktop {

/// Where the design area lies in the window: a centred rectangle of the design aspect, scaled
/// uniformly, with bars on the two sides (pillarbox) or top and bottom (letterbox).
struct Letterbox {
  float x = 0, y = 0;           ///< top-left of the design area, window pixels
  float width = 0, height = 0;  ///< its size, window pixels
  float scale = 1;              ///< window pixels per design pixel

  /// Fits a design area of designW x designH into a window of windowW x windowH pixels.
  static Letterbox Fit(int windowW, int windowH, float designW, float designH);
  /// A window point to design pixels (may lie outside the design area, in the bars).
  void ToDesign(float wx, float wy, float& dx, float& dy) const;
  /// Whether a design point lies on the design area (not in a bar).
  bool InsideDesign(float dx, float dy, float designW, float designH) const {
    return dx >= 0 && dy >= 0 && dx <= designW && dy <= designH;
  }
};

}  // namespace Tavro::Desktop
