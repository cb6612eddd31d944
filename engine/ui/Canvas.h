// Canvas: the root of a UI tree drawn over the game in screen space, sorted against other canvases.
// Depends on engine/core and RectTransform.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class CanvasScaler;

/// How a canvas is placed. Only the screen-space overlay exists: the canvas covers the screen and is
/// drawn after (over) the game's world.
enum class RenderMode { ScreenSpaceOverlay };

/// A UI canvas. Put it on a root object with a RectTransform (added if missing); every UI object below
/// is part of it. Each frame (and before each pointer event) the canvas fits its object to the screen:
/// position = screen centre, scale = scaleFactor(), rect = screen size / scaleFactor() in canvas units.
/// A Canvas below another Canvas is a nested one: it is laid out like any other UI object and drawn as
/// part of the outer canvas. Main thread only.
class Canvas : public Component {
 public:
  std::string KindName() const override { return "Canvas"; }

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  /// Canvases draw in ascending order (higher draws on top and is hit first); ties keep creation order.
  int sortingOrder = 0;

  /// Canvas units to screen pixels: from the CanvasScaler on this object, 1 without one.
  float scaleFactor() const;
  /// Whether this canvas is the outermost one (nested canvases are drawn by their root canvas).
  bool isRootCanvas() const;
  /// The outermost canvas this one belongs to.
  Canvas* rootCanvas();
  /// Fits the root object to the current screen (called by the UI system; cheap when nothing changed).
  void UpdateGeometry();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UISystem;
  std::uint64_t _order = 0;  // creation order among canvases, for ties of sortingOrder
};

}  // namespace eng
