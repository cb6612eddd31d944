// The flyer's patrol: legs between two points with a pause at each end.
#include "game/enemies/FlyMonster.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"

namespace Tavro {

namespace {
// Compared with a squared distance, so the arrival circle has a radius of about 0.22 units.
constexpr float kArrivedSqrDistance = 0.05f;
constexpr float kHeadingDegrees = 5.0f;

eng::Vec2 Xy(eng::Vec3 v) { return {v.x, v.y}; }

// Tells whether v points within kHeadingDegrees of a leg. A zero velocity counts as heading both
// ways, which lets a paused flyer, whose velocity is zero, find its end's branch in Move again on
// the next frame.
bool Heading(eng::Vec2 v, eng::Vec2 along) {
  if (v.SqrMagnitude() < 1e-10f) return true;
  const float m = v.Magnitude() * along.Magnitude();
  if (m <= 0.0f) return false;
  // Rounding can push the cosine slightly past 1, where acos would return NaN.
  const float c = std::fmax(-1.0f, std::fmin(1.0f, eng::Vec2::Dot(v, along) / m));
  return std::acos(c) * 180.0f / 3.14159265f < kHeadingDegrees;
}

// At the end point, or past it along the leg (a step longer than the arrival circle would otherwise
// carry the flyer on for ever).
bool Arrived(eng::Vec2 p, eng::Vec2 end, eng::Vec2 along) {
  return (p - end).SqrMagnitude() < kArrivedSqrDistance || eng::Vec2::Dot(p - end, along) > 0.0f;
}
}  // namespace

std::optional<eng::Component::MissingSetting> FlyMonster::CheckRequiredSettings() const {
  if (!leftBottomPoint) return MissingSetting{"leftBottomPoint", "not set (a patrol end)"};
  if (!rightTopPoint) return MissingSetting{"rightTopPoint", "not set (a patrol end)"};
  return std::nullopt;
}

void FlyMonster::Awake() {
  AGroundMonster::Awake();
  if (_rigidbody) _rigidbody->SetGravityScale(0.0f);
  if (!leftBottomPoint || !rightTopPoint) {
    eng::Debug::LogError(std::string(KindName()) + " '" + gameObject()->Path() + "': field '" +
                         (leftBottomPoint ? "rightTopPoint" : "leftBottomPoint") + "' (a patrol end) is not set");
    _allowMove = false;
    _state = State::Stopped;
    return;
  }
  const eng::Vec2 lb = Xy(leftBottomPoint->position());
  const eng::Vec2 rt = Xy(rightTopPoint->position());
  _toLeftDirection = lb - rt;
  _toRightDirection = rt - lb;
  // The points stay where they are while the flyer moves.
  eng::Transform* parent = transform()->parent();
  // The ends may be children of the flyer and would then travel with it. They are moved to its
  // parent, keeping their world positions, before the flyer itself is placed.
  leftBottomPoint->SetParent(parent, true);
  rightTopPoint->SetParent(parent, true);
  const eng::Vec3 start = toRight ? leftBottomPoint->position() : rightTopPoint->position();
  transform()->SetPosition({start.x, start.y, transform()->position().z});
  if (_rigidbody) _rigidbody->MovePosition({start.x, start.y});
  _allowMove = true;
  _direction = toRight ? _toRightDirection : _toLeftDirection;
}

void FlyMonster::Update() {
  if (!_allowMove) return;
  Move(eng::Time::deltaTime());
}

// Picks the leg from the velocity of the previous step, then pauses, turns or flies on.
void FlyMonster::Move(float dt) {
  const eng::Vec2 p = Xy(transform()->position());
  const eng::Vec2 v = _velocity;
  const bool headingRight = Heading(v, _toRightDirection);
  const bool headingLeft = Heading(v, _toLeftDirection);
  if (headingRight && Arrived(p, Xy(rightTopPoint->position()), _toRightDirection)) {
    // With a pause of 0.5 s and dt of 0.25, two frames are spent waiting and the third one leaves.
    if (_patrolRightTime < patrolTimeAtRightTopPoint) {
      _patrolRightTime += dt;
      _state = State::PausedAtRightTop;
      SetVelocity({0.0f, 0.0f});
      return;
    }
    if (enableFlip) Flip();
    // Clears the other end's clock so that the next arrival there waits its full time again.
    _patrolLeftTime = 0.0f;
    _direction = _toLeftDirection;
  } else if (headingLeft && Arrived(p, Xy(leftBottomPoint->position()), _toLeftDirection)) {
    if (_patrolLeftTime < patrolTimeAtLeftBottomPoint) {
      _patrolLeftTime += dt;
      _state = State::PausedAtLeftBottom;
      SetVelocity({0.0f, 0.0f});
      return;
    }
    if (enableFlip) Flip();
    _patrolRightTime = 0.0f;
    _direction = _toRightDirection;
  }
  _state = State::Flying;
  // _direction is the whole span, not a unit vector: ends 8 units apart at movementSpeed 0.25 give
  // 2 units/s, so 4 s a leg.
  SetVelocity(_direction * movementSpeed);
  SetMoveAnimation(_velocity.SqrMagnitude());
  // Without a simulated body no physics step applies the velocity, so the position is advanced by
  // hand.
  if (!_rigidbody || !_rigidbody->simulated()) {
    const eng::Vec3 q = transform()->position();
    transform()->SetPosition({q.x + _velocity.x * dt, q.y + _velocity.y * dt, q.z});
  }
}

void FlyMonster::SetVelocity(eng::Vec2 v) {
  // Stored even when there is no body, because Move reads it to tell the heading.
  _velocity = v;
  if (_rigidbody && _rigidbody->simulated()) _rigidbody->SetVelocity(v);
}

}  // namespace Tavro
