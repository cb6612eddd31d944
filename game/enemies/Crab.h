// Crab: a ground enemy that runs for a while, rests for a while, and repeats.
#pragma once

#include "game/enemies/AGroundMonster.h"

namespace Tavro {

/// Runs at one unit per second for `runTime` seconds (turning at walls and ledges), then rests for
/// `idleTime` seconds. A stomp flattens it; a shot knocks it out as any enemy.
class Crab : public AGroundMonster {
 public:
  enum class State { Running, Resting };

  /// Seconds of rest.
  float idleTime = 1.0f;
  /// Seconds of running.
  float runTime = 5.0f;
  /// Time in the current phase, seconds.
  float countTime = 0.0f;
  /// Resting (authored: start in the resting phase).
  bool idle = false;

  Crab();
  void Awake() override;
  void Update() override;
  /// Stomp death: flattened over 0.2 s, removed after `disappearTimeWhenDead`.
  void DeadByJumpOn(eng::Collider2D* player) override;
  /// Shot death: the base fall, showing the hit frame.
  void DeadByBullet() override;

  State CurrentState() const { return _state; }

 private:
  /// Shows one still frame on every sprite of the crab (the animator no longer drives them).
  void ShowStill(const char* frame);

  State _state = State::Running;
};

}  // namespace Tavro
