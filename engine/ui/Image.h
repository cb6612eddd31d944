// Image: a sprite (or a plain colour) drawn in a UI rect, optionally filled partly (bars, timers).
// Depends on Graphic.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"

namespace eng {

/// How an Image covers its rect.
enum class ImageType { Simple, Sliced, Filled };
/// Which part of a Filled image is shown for a fill amount below 1.
enum class FillMethod { Horizontal, Vertical, Radial360 };

/// A UI image. The renderer draws `sprite` (a sprite name of the atlases; empty = a plain rectangle of
/// the colour) tinted with EffectiveColor(). Main thread only.
class Image : public Graphic {
 public:
  std::string KindName() const override { return "Image"; }

  /// Sprite name as the atlases index it ("UI/coin"); empty draws a solid rectangle.
  std::string sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  /// Shown fraction, 0..1 (values outside are clamped when used).
  float fillAmount = 1.0f;
  /// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom,
  /// 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  /// Radial fills grow clockwise when true.
  bool fillClockwise = true;
  /// Keep the sprite's aspect ratio: the renderer fits it inside the rect, centred.
  bool preserveAspect = false;

  /// The shown part of the rect for the current fill as a polygon in normalised rect coordinates
  /// (0,0 lower-left .. 1,1 upper-right), counter-clockwise; the same numbers are the sprite's texture
  /// coordinates (v up). A whole quad when not Filled or fill is 1; empty when nothing shows. A radial
  /// fill gives a fan whose first vertex is the centre.
  std::vector<Vec2> FillPolygon() const;
};

}  // namespace eng
