// CanvasScaler: chooses the canvas scale from the screen size and the design resolution.
// Depends on engine/core.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

/// How the scale follows the screen.
enum class ScaleMode {
  ConstantPixelSize,    ///< scale = scaleFactor
  ScaleWithScreenSize,  ///< scale from referenceResolution and matchWidthOrHeight
};

/// Scales a canvas so that a layout made at the design resolution fits any screen. With
/// ScaleWithScreenSize: wScale = screen.w / ref.w, hScale = screen.h / ref.h and
/// scale = 2^lerp(log2 wScale, log2 hScale, matchWidthOrHeight). At 0 the design width maps to the screen
/// width, at 1 the design height to the screen height; the blend is in log space so that halving one
/// side and doubling the other cancel out at 0.5. Main thread only.
class CanvasScaler : public Component {
 public:
  std::string KindName() const override { return "CanvasScaler"; }

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  /// Design resolution, canvas units (landscape 16:9).
  Vec2 referenceResolution{1920.0f, 1080.0f};
  /// 0 = match width, 1 = match height, in between = log-space blend (clamped to 0..1).
  float matchWidthOrHeight = 0.0f;
  /// The scale used in ConstantPixelSize mode.
  float scaleFactor = 1.0f;

  /// The scale for a screen of `screenSize` pixels (always > 0).
  float ComputeScale(Vec2 screenSize) const;
};

}  // namespace eng
