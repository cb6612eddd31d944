// RectTransform: the rectangle of a UI object, placed by anchors and a pivot inside its parent's rectangle.
// Depends on engine/core (Component, Transform, Math).
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

/// The layout of a UI object, a component beside its Transform.
///
/// Units are canvas units (design pixels at scale 1). The UI world is screen pixels with the origin at
/// the lower-left corner of the screen and y up; a root Canvas places its object there (see Canvas).
/// The object's Transform local position is its pivot point relative to the parent's pivot point, so
/// world positions of UI objects compose (and tweens of position and scale move UI as expected).
///
/// - `anchorMin`/`anchorMax`: corners of the anchor box as fractions of the parent's rect (0,0 lower
///   left, 1,1 upper right). Equal anchors pin a point; different anchors stretch with the parent.
/// - `pivot`: fraction of the own rect around which it is placed, scaled and rotated.
/// - `anchoredPosition`: the pivot relative to the anchor reference point (the point of the anchor box
///   at the pivot's fractions), canvas units.
/// - `sizeDelta`: size minus the anchor box's size (the plain size when the anchors meet).
/// - `offsetMin`/`offsetMax`: lower-left / upper-right corner of the rect relative to the anchor box's
///   corners (another view of anchoredPosition and sizeDelta).
///
/// Setting anchors, pivot or size keeps anchoredPosition (the rect moves as needed) and keeps the
/// anchoredPosition of every RectTransform below, whose local positions follow the new rect. Moving
/// the Transform directly changes anchoredPosition accordingly. Main thread only.
class RectTransform : public Component {
 public:
  RectTransform() = default;
  std::string KindName() const override { return "RectTransform"; }

  Vec2 anchorMin() const { return _anchorMin; }
  void SetAnchorMin(Vec2 v);
  Vec2 anchorMax() const { return _anchorMax; }
  void SetAnchorMax(Vec2 v);
  /// Sets both anchors at once (one layout change instead of two).
  void SetAnchors(Vec2 min, Vec2 max);
  Vec2 pivot() const { return _pivot; }
  void SetPivot(Vec2 v);
  Vec2 sizeDelta() const { return _sizeDelta; }
  void SetSizeDelta(Vec2 v);
  /// The pivot relative to the anchor reference point, canvas units.
  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 v);
  Vec2 offsetMin() const;
  void SetOffsetMin(Vec2 v);
  Vec2 offsetMax() const;
  void SetOffsetMax(Vec2 v);
  /// Sets the size along one axis (0 = x, 1 = y) keeping the anchors (adjusts sizeDelta).
  void SetSizeWithCurrentAnchors(int axis, float size);
  /// Anchors 0..1 and zero offsets: fills the parent.
  void Stretch();

  /// The rect in the object's own space: x, y = -pivot * size, width and height = the size.
  Rect rect() const;
  /// The size of rect(), canvas units.
  Vec2 size() const;
  /// The parent's rect in the parent's own space (zero size at the parent's origin when the parent has
  /// no RectTransform).
  Rect ParentRect() const;

  /// The four corners in the UI world (screen pixels, y up): lower-left, upper-left, upper-right,
  /// lower-right; rotation and scale of every parent included.
  std::array<Vec2, 4> GetWorldCorners() const;
  /// Bounding box of the world corners (screen pixels, y up).
  Rect WorldRect() const;
  /// Whether a UI-world point (screen pixels, y up) lies inside the rect.
  bool ContainsWorldPoint(Vec2 world) const;
  /// A UI-world point expressed in this object's own space.
  Vec2 WorldToLocal(Vec2 world) const;

  /// The RectTransform of an object, or nullptr.
  static RectTransform* Of(const GameObject* go);

  void Awake() override;
  void OnEnable() override;

 private:
  friend class Canvas;
  friend void RegisterUIComponents();
  /// Set by Canvas on its root object: the rect is `screenSize` (pixels) divided by `scale`, placed on
  /// the screen (size and placement follow the screen).
  void SetCanvasRootGeometry(Vec2 screenSize, float scale);
  /// Records an anchoredPosition from an asset, applied once every field of the tree is set (at Awake or
  /// at the first use of the rect, whichever comes first), so field order in a file does not matter.
  void SetAnchoredPositionDeferred(Vec2 v);
  void ResolvePending() const;
  template <class Fn>
  void ChangeLayout(Fn&& change);
  Vec2 AnchorReference(const Rect& parentRect) const;
  Vec2 SizeIn(const Rect& parentRect) const;

  Vec2 _anchorMin{0.5f, 0.5f};
  Vec2 _anchorMax{0.5f, 0.5f};
  Vec2 _pivot{0.5f, 0.5f};
  Vec2 _sizeDelta{100.0f, 100.0f};
  // Set on a root canvas object: its rect is the screen divided by the canvas scale.
  bool _isCanvasRoot = false;
  Vec2 _canvasSize{};
  mutable bool _hasPending = false;
  Vec2 _pendingAnchoredPosition{};
};

}  // namespace eng
