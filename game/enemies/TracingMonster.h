// TracingMonster: floats in place until the player comes within its range, then homes in on it.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/enemies/AGroundMonster.h"

namespace eng {
class GameObject;
}

namespace Tavro {

/// Chases the player (straight at it, `movementSpeed` units/s, each physics step) while the player is
/// inside its detection circle of radius `range`, turning its model towards the side it moves to; a
/// stomp knocks it out as a shot does. Main thread only.
class TracingMonster : public AGroundMonster {
 public:
  enum class State { Idle, Chasing };

  /// Radius of the detection circle.
  float range = 10.0f;
  /// The detection circle (a trigger on a child that ray casts ignore).
  eng::Ref<eng::CircleCollider2D> detectionCircle;
  /// Model facing while chasing rightwards and leftwards.
  eng::Quat rightEuler{};
  eng::Quat leftEuler{};

  /// How far the model turns towards its facing per physics step.
  static constexpr float kTurnFraction = 0.08f;

  void Awake() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;
  void OnTriggerExit2D(eng::Collider2D* other) override;
  void DeadByJumpOn(eng::Collider2D* /*player*/) override { DeadByBullet(); }

  State CurrentState() const { return _target ? State::Chasing : State::Idle; }
  eng::GameObject* Target() const { return _target.get(); }

 private:
  eng::Ref<eng::GameObject> _target;
};

}  // namespace Tavro
