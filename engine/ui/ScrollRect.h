// ScrollRect: a viewport that moves its content by dragging, with clamping, inertia and normalised positions.
// Depends on RectTransform, PointerEvents and Event.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace eng {

/// What happens at the content's edges.
enum class MovementType {
  Unrestricted,  ///< the content may leave the viewport
  Clamped,       ///< the content never leaves the viewport's edges
};

/// A scroll view. `content` is moved (its anchoredPosition) inside `viewport` (this object's rect when
/// unset). Drag events bubble here from the buttons of the content; once a drag starts those buttons
/// no longer receive the click. Normalised positions: 0 = content's left (bottom) edge at the viewport's
/// left (bottom) edge, 1 = right (top) edges aligned; 0 when the content is not larger. Main thread only.
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  std::string KindName() const override { return "ScrollRect"; }

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Clamped;
  /// Keep moving after release, slowing by decelerationRate per second.
  bool inertia = true;
  /// Fraction of the velocity left after one second (0 stops at once).
  float decelerationRate = 0.135f;
  /// Raised with the normalised position whenever the content moved.
  Event<Vec2> onValueChanged;

  /// Content velocity, canvas units per second.
  Vec2 velocity() const { return _velocity; }
  void SetVelocity(Vec2 v) { _velocity = v; }
  /// Stops inertia and any animated move.
  void StopMovement();
  /// Whether a pointer is dragging the content now.
  bool isDragging() const { return _dragging; }

  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 v);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float v);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float v);

  /// The viewport's rect (its own space) and the content's rect expressed in the viewport's space.
  Rect ViewRect() const;
  Rect ContentRectInView() const;

  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnEndDrag(const PointerEventData& data) override;
  void LateUpdate() override;
  void OnDisable() override;

 protected:
  RectTransform* ViewportRect() const;
  /// Moves the content by `delta` (view space), clamped as movementType says; returns the applied move.
  Vec2 MoveContent(Vec2 delta);
  /// Hooks for subclasses: the content moved (by any means), a drag ended.
  virtual void OnContentMoved() {}
  virtual void OnDragBegan(const PointerEventData& /*data*/) {}
  virtual void OnDragEnded(const PointerEventData& /*data*/) {}
  /// Screen-pixel delta (y down) to the viewport's space.
  Vec2 ScreenDeltaToView(Vec2 screenDelta) const;

 private:
  Vec2 _velocity{};
  bool _dragging = false;
  int _dragPointer = 0;
  Vec2 _lastDragDelta{};
  double _lastDragTime = 0;
};

}  // namespace eng
