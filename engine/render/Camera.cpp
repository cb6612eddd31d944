// Camera: main-camera lookup and view maths.
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"

namespace eng {

// Picks the main camera and converts between world units and design pixels. Both conversions share
// ViewCenter and PixelsPerUnit, so they include the shake and undo each other on x and y; a change
// to one needs its counterpart in the other.
Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : FindObjectsOfType<Camera>()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

Vec2 Camera::ViewCenter() const { return transform()->position().xy() + shakeOffset; }

Rect Camera::ViewRect() const {
  const float halfH = orthographicSize;
  // 5.625 * 1280 / 720 gives a half width of 10 units.
  const float halfW = orthographicSize * kDesignWidth / kDesignHeight;
  Vec2 c = ViewCenter();
  return {c.x - halfW, c.y - halfH, 2 * halfW, 2 * halfH};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
  const float ppu = PixelsPerUnit();
  Vec2 c = ViewCenter();
  // Screen y grows downwards, hence the minus: at 64 pixels per unit and centre (0, 0), world (1,
  // 1) gives (704, 296).
  return {kDesignWidth * 0.5f + (world.x - c.x) * ppu, kDesignHeight * 0.5f - (world.y - c.y) * ppu};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen, float z) const {
  const float ppu = PixelsPerUnit();
  Vec2 c = ViewCenter();
  return {c.x + (screen.x - kDesignWidth * 0.5f) / ppu, c.y - (screen.y - kDesignHeight * 0.5f) / ppu, z};
}

bool Camera::IsVisible(Vec3 world, float margin) const {
  Rect r = ViewRect();
  return world.x >= r.x - margin && world.x <= r.x + r.width + margin && world.y >= r.y - margin &&
         world.y <= r.y + r.height + margin;
}

}  // namespace eng
