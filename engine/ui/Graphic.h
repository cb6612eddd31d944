// Graphic: the base of drawable UI components (images, labels): colour, raycast flag, draw tint.
// Depends on engine/core and RectTransform.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class RectTransform;
class Canvas;

/// Something a canvas draws in its object's rect. Disabled graphics and graphics of inactive objects
/// are neither drawn nor hit. Main thread only.
class Graphic : public Component {
 public:
  /// Base colour (straight alpha, components 0..1). Tweens and game code write it directly.
  Color color = Color::White();
  /// Whether pointer hit testing sees this graphic (an invisible full-screen graphic still blocks).
  bool raycastTarget = true;

  /// The colour a selectable's transition multiplies in (pressed, highlighted, disabled); white when
  /// no selectable drives this graphic.
  Color tint() const { return _tint; }
  void SetTint(Color c) { _tint = c; }

  /// color x tint, with alpha also multiplied by every CanvasGroup above: what the renderer draws.
  Color EffectiveColor() const;
  /// The RectTransform of this object (nullptr when the object has none; then nothing is drawn or hit).
  RectTransform* rectTransform() const;
  /// The nearest Canvas above (or on) this object, or nullptr.
  Canvas* canvas() const;
  /// Whether a UI-world point (screen pixels, y up) hits this graphic (inside its rect; images may
  /// refine this). Activity and raycastTarget are checked by the caller.
  virtual bool HitTest(Vec2 world) const;

 private:
  Color _tint = Color::White();
};

}  // namespace eng
