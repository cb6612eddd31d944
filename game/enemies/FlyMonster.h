// FlyMonster: an enemy that patrols the air between two points, pausing at each end.
#pragma once

#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/enemies/AGroundMonster.h"

namespace eng {
class Transform;
}

namespace Tavro {

/// Flies from one end point to the other and back, with gravity off. Each leg is the full span at
/// `movementSpeed` times its length per second (one leg takes 1 / `movementSpeed` seconds, whatever
/// the distance); it pauses at each end for that end's patrol time and may turn round there. A stomp
/// or a shot knocks it out. Both end points are required: without one the flyer logs one error
/// naming itself and the field, and stays put. Main thread only.
class FlyMonster : public AGroundMonster {
 public:
  enum class State { Flying, PausedAtRightTop, PausedAtLeftBottom, Stopped };

  eng::Ref<eng::Transform> leftBottomPoint;
  eng::Ref<eng::Transform> rightTopPoint;
  /// Turn the flyer round (`Flip`) at each end.
  bool enableFlip = false;
  /// Start at the left-bottom end heading for the right-top end (else the reverse).
  bool toRight = true;
  float patrolTimeAtLeftBottomPoint = 0.5f;
  float patrolTimeAtRightTopPoint = 0.5f;

  void Awake() override;
  /// A flyer needs both patrol ends.
  std::optional<MissingSetting> CheckRequiredSettings() const override;
  void Update() override;
  /// A stomp knocks a flyer out as the base shot death does (also for kinds with their own shot death).
  void DeadByJumpOn(eng::Collider2D* /*player*/) override { AGroundMonster::DeadByBullet(); }

  State CurrentState() const { return _state; }
  eng::Vec2 Velocity() const { return _velocity; }

 protected:
  /// One patrol step of `dt` seconds.
  void Move(float dt);
  void SetVelocity(eng::Vec2 v);

  eng::Vec2 _toRightDirection{};
  eng::Vec2 _toLeftDirection{};
  float _patrolLeftTime = 0.0f;
  float _patrolRightTime = 0.0f;
  eng::Vec2 _direction{};
  eng::Vec2 _velocity{};
  State _state = State::Flying;
};

}  // namespace Tavro
