// LavaFireball: rests at its root, then leaps with `startVlocity` per step and arcs under `gravity`.
#include "game/world/LavaFireball.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Tavro {

namespace {
constexpr float kRestSqrDistance = 0.5f;
}  // namespace

void LavaFireball::Awake() { root = transform()->position(); }

void LavaFireball::FixedUpdate() {
  const float step = eng::Time::fixedDeltaTime();
  if ((transform()->position() - root).SqrMagnitude() < kRestSqrDistance && _timer < cooldownTime) {
    _deltaMovement = startVlocity;
    _timer += step;
    return;
  }
  _deltaMovement -= gravity * step;
  // Along its own axes, as the ball is authored (a turned ball leaps sideways).
  transform()->Translate(transform()->TransformDirection({_deltaMovement.x, _deltaMovement.y, 0.0f}));
  _timer = 0.0f;
}

}  // namespace Tavro
