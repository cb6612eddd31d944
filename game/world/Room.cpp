// Room: takes the view's bounds while the followed player is inside, and lays its backdrop over it.
#include "game/world/Room.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/CameraRig.h"
#include "engine/render/SpriteRenderer.h"

namespace Tavro {

eng::Rect Room::Area() const {
  const eng::Vec3 c = transform()->position();
  return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
}

bool Room::Contains(eng::Vec2 point) const {
  const eng::Rect a = Area();
  return point.x >= a.x && point.x <= a.x + a.width && point.y >= a.y && point.y <= a.y + a.height;
}

void Room::Start() {
  if (!backdrop) return;
  // Each backdrop sprite is a Tiled area whose frame pivot is its lower-left corner: that corner goes
  // on the room's and the area becomes the room.
  const eng::Rect a = Area();
  for (eng::SpriteRenderer* sprite : backdrop->gameObject()->GetComponentsInChildren<eng::SpriteRenderer>(true)) {
    eng::Transform* t = sprite->transform();
    t->SetPosition({a.x, a.y, t->position().z});
    sprite->drawMode = eng::SpriteDrawMode::Tiled;
    sprite->size = size;
  }
}

void Room::Update() {
  eng::CameraRig* rig = eng::CameraSystem::ActiveRig();
  // A pipe trip disables the rig: the room decides again once the rig runs (at the exit).
  if (!rig || !rig->follow) return;
  const bool inside = Contains(rig->follow->position().xy());
  if (inside && _rig.get() != rig) {
    ReleaseView();
    _rig = eng::Ref<eng::CameraRig>(rig);
    _savedUseBounds = rig->useBounds;
    _savedBounds = rig->bounds;
    rig->useBounds = true;
    rig->bounds = Area();
    rig->Snap();
  } else if (!inside && _rig) {
    ReleaseView();
  }
}

void Room::OnDisable() { ReleaseView(); }

void Room::ReleaseView() {
  eng::CameraRig* rig = _rig.get();
  _rig = {};
  if (!rig) return;
  rig->useBounds = _savedUseBounds;
  rig->bounds = _savedBounds;
  rig->Snap();
}

}  // namespace Tavro
