// UIScrollToRect: scrolls a scroll view so that a target rectangle of its content comes into view,
// easing in every frame until the player touches the screen. Depends on engine/ui and engine/core input.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Tavro {

/// Component of the level map. Main thread only.
class UIScrollToRect : public eng::Component {
 public:
  std::string KindName() const override { return "UIScrollToRect"; }
  /// Finds the scroll view's rectangle.
  void Awake() override;
  /// Listens for presses (a press cancels the scroll) while enabled.
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  float scrollSpeed = 10.0f;
  /// Canvas units the target stops short of the view's reference point along the scroll axis.
  float offsetScroll = 10.0f;
  eng::Ref<eng::RectTransform> content;
  eng::Ref<eng::ScrollRect> scollview;
  bool scrollToSelection = true;
  eng::Ref<eng::RectTransform> scrollWindow;
  eng::Ref<eng::RectTransform> targetTrans;

  /// Starts scrolling towards `target` (a direct child of `content`).
  void ScrollToTarget(eng::RectTransform* target);
  /// One step of the approach; nothing once cancelled, without a target, or for a target that is
  /// not a direct child of `content`.
  void ScrollRectToLevelSelection();
  /// Cancels the scroll (a touch or mouse press began).
  void CheckIfScrollingShouldBeLocked();

  bool cancelled() const { return _cancelScrollOnInput; }

  bool _cancelScrollOnInput = false;

 private:
  int _listener = -1;
  bool _pressed = false;
};

}  // namespace Tavro
