// Camera: the orthographic view of the world and its conversion to design pixels.
// Depends on core (Component, Transform).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

/// An orthographic camera looking along +z at the playing plane. Its world position (plus the rig's
/// shake offset) is the centre of the view; the view is `orthographicSize` world units from the
/// centre to the top edge and fills the 16:9 design resolution. Screen points are design pixels with
/// the origin at the top-left and y down, as UI and pointer events use. Main thread only.
class Camera : public Component {
 public:
  /// Design resolution, pixels (the window is letterboxed to it).
  static constexpr float kDesignWidth = 1280.0f;
  static constexpr float kDesignHeight = 720.0f;

  std::string KindName() const override { return "Camera"; }

  /// Half the view height, world units (5.625: 11.25 tiles tall, 64 design pixels per unit).
  float orthographicSize = 5.625f;
  /// Colour the frame is cleared to before drawing.
  Color backgroundColor{0.36f, 0.62f, 0.95f, 1.0f};

  /// The main camera: the first active, enabled camera tagged "MainCamera", else the first active
  /// enabled camera, else nullptr.
  static Camera* main();

  /// Design pixels per world unit.
  float PixelsPerUnit() const { return kDesignHeight / (2.0f * orthographicSize); }
  /// Centre of the view in world units (position plus shake offset).
  Vec2 ViewCenter() const;
  /// The visible world rectangle.
  Rect ViewRect() const;
  /// World point to design pixels (top-left origin, y down).
  Vec2 WorldToScreenPoint(Vec3 world) const;
  /// Design pixels to a world point on the plane z = `z`.
  Vec3 ScreenToWorldPoint(Vec2 screen, float z = 0.0f) const;
  /// Whether a world point lies inside the view (with a margin in world units).
  bool IsVisible(Vec3 world, float margin = 0.0f) const;

  /// Offset added to the view by camera shake (set by the camera rig), world units.
  Vec2 shakeOffset{};
};

}  // namespace eng
