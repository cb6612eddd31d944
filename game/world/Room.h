// Room: a closed part of a level reached by pipe (a coin room, a cellar) that the view keeps to while
// the player is inside it, drawn over its own backdrop instead of the level's sky.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class CameraRig;
class Transform;
}  // namespace eng

namespace Tavro {

/// A rectangle of the level (centred on its object, `size` world units) with its own view bounds
/// and backdrop. While the camera rig's target is inside it, the active rig keeps the view inside
/// the room; once the target has left, the rig gets back the bounds it had. The backdrop (usually
/// the child "Backdrop", a cave's sky and far wall) covers the whole room. The level's own bounds
/// should leave the room out, so that it is not seen from outside. Main thread only.
class Room : public eng::Component {
 public:
  std::string KindName() const override { return "Room"; }

  /// Width and height of the room, world units (a Tiled rectangle's size).
  eng::Vec2 size{10.0f, 10.0f};
  /// The object drawn behind the room's tiles, over the level's background: its sprites and those
  /// of its children are laid over the whole room as Tiled areas (lower-left corner on the room's).
  eng::Ref<eng::Transform> backdrop;

  void Start() override;
  void Update() override;
  void OnDisable() override;

  /// The room in world units (x, y = lower-left).
  eng::Rect Area() const;
  /// Whether a world point lies inside the room.
  bool Contains(eng::Vec2 point) const;
  /// Whether this room holds the view now.
  bool HoldsView() const { return static_cast<bool>(_rig); }

 private:
  /// Gives the rig back the bounds it had before the room took the view.
  void ReleaseView();

  eng::Ref<eng::CameraRig> _rig;
  bool _savedUseBounds = false;
  eng::Rect _savedBounds{};
};

}  // namespace Tavro
