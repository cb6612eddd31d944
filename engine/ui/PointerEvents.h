// PointerEvents: the data of a pointer event and the interfaces UI components implement to receive them.
// Depends on Math.
#pragma once

#include "engine/core/Math.h"

namespace eng {

class GameObject;

/// The pointer id the front end uses for the mouse. A mouse keeps hovering after its button is
/// released; every other id is a finger, which leaves (exit events) when it is lifted.
inline constexpr int kMousePointerId = -1;

/// What a handler learns about the pointer. Positions are UI screen pixels (origin top-left, y down),
/// as posted in eng::InputEvent. Handlers receive it by const reference and must not keep it.
struct PointerEventData {
  int pointerId = 0;
  /// Current position, screen pixels (top-left origin, y down).
  Vec2 position{};
  /// Movement since the previous event of this pointer, screen pixels (y down).
  Vec2 delta{};
  /// Where the current press began.
  Vec2 pressPosition{};
  /// The object that took the press (the nearest object at or above the hit that handles presses or
  /// clicks), null while not pressed.
  GameObject* pointerPress = nullptr;
  /// The topmost raycast target under the pointer now (null over empty screen).
  GameObject* pointerCurrentRaycast = nullptr;
  /// The hovered object (the raycast target the pointer entered).
  GameObject* pointerEnter = nullptr;
  /// The object receiving drag events, null when no drag is in progress.
  GameObject* pointerDrag = nullptr;
  /// True between begin-drag and end-drag.
  bool dragging = false;
  /// Whether releasing now would click pointerPress (false once a drag began or the pointer left).
  bool eligibleForClick = false;

  /// The position in the UI world (screen pixels, origin lower-left, y up) for a screen of `screenHeight`.
  Vec2 WorldPosition(float screenHeight) const { return {position.x, screenHeight - position.y}; }
};

/// Receives the press of a pointer that went down on this object (or a child that does not handle it).
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};
/// Receives the release of a pointer whose press this object took, wherever the pointer is now.
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};
/// The pointer moved onto this object or a child (pressed or not: a finger sliding on).
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& data) = 0;
};
/// The pointer left this object and its children (slid off, or a finger was lifted).
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEventData& data) = 0;
};
/// A press and a release over the same object, with no drag in between.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};
/// The pressed pointer moved past the drag threshold.
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& data) = 0;
};
/// Each move of a dragging pointer.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& data) = 0;
};
/// The dragging pointer was released (or the drag object was disabled).
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& data) = 0;
};

}  // namespace eng
