// FallDownPlatform: finds the player standing on it with one probe along its top.
#include "game/world/FallDownPlatform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/Layers.h"

namespace Tavro {

void FallDownPlatform::Awake() {
  _boxCollider = GetComponent<eng::BoxCollider2D>();
  if (!_boxCollider) _boxCollider = GetComponentInChildren<eng::BoxCollider2D>(true);
  _lenght = _boxCollider ? _boxCollider->size().x : 0.0f;
  // Fixed once from the starting height: a platform starting at y 10 with `destroydelta` 25 is
  // removed once it is below -15.
  _destroyHeight = transform()->position().y - destroydelta;
}

void FallDownPlatform::Sink() {
  eng::Vec3 p = transform()->position();
  p.y -= fallSpeed * eng::Time::fixedDeltaTime();
  transform()->SetPosition(p);
}

void FallDownPlatform::FixedUpdate() {
  // The top right corner, raised 0.1 so the leftward ray runs just above the surface. It is taken
  // again each step because the platform moves.
  if (_boxCollider) _origin = _boxCollider->bounds().max() + eng::Vec3{0.0f, 0.1f, 0.0f};
  if (_falling) {
    Sink();
  } else if (eng::Physics2D::Raycast({_origin.x, _origin.y}, {-1.0f, 0.0f}, _lenght, Layers::kPlayerMask)) {
    if (onlyFallWhenJumpOn) {
      Sink();
    } else {
      // Never reset, so stepping off no longer stops the fall; the sinking itself begins on the
      // next step.
      _falling = true;
    }
  }
  if (transform()->position().y < _destroyHeight) eng::Destroy(gameObject());
}

}  // namespace Tavro
