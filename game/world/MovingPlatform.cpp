// MovingPlatform: shuttles between its end points, turning within a squared distance of 0.1.
#include "game/world/MovingPlatform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Tavro {

namespace {
constexpr float kTurnSqrDistance = 0.1f;

eng::Vec2 UnitFromTo(eng::Vec3 from, eng::Vec3 to) {
  const eng::Vec2 d{to.x - from.x, to.y - from.y};
  const float length = d.Magnitude();
  return length > 1e-5f ? d / length : eng::Vec2{};
}
}  // namespace

void MovingPlatform::Awake() {
  // The end points stay where they are while the platform moves.
  if (start) start->SetParent(transform()->parent(), true);
  if (end) end->SetParent(transform()->parent(), true);
  if (start && end) _currentDirection = UnitFromTo(start->position(), end->position());
}

void MovingPlatform::FixedUpdate() {
  if (!start || !end) {
    _deltaMovement = {};
    return;
  }
  const eng::Vec3 p = transform()->position();
  if ((p - end->position()).SqrMagnitude() < kTurnSqrDistance) {
    _currentDirection = UnitFromTo(end->position(), start->position());
  } else if ((p - start->position()).SqrMagnitude() < kTurnSqrDistance) {
    _currentDirection = UnitFromTo(start->position(), end->position());
  }
  _deltaMovement = _currentDirection * (speed * eng::Time::fixedDeltaTime());
  transform()->Translate({_deltaMovement.x, _deltaMovement.y, 0.0f});
}

}  // namespace Tavro
