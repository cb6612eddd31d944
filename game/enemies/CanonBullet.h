// CanonBullet: the pooled cannon ball a Canon fires. It counts as an enemy, so the player can stomp
// it; it ends on its first contact with anything but the player and the cannons.
#pragma once

#include "engine/core/Math.h"
#include "engine/res/ObjectPool.h"
#include "game/enemies/AGroundMonster.h"

namespace Tavro {

/// Flies at `bulletSpeed` (world space, set by the cannon) until it hits something, 10 s have
/// passed, or it is knocked out (`Dead`: a stomp, an invincible player, a punch). A knocked-out ball
/// falls with the collider off and goes back to the pool after `disappearTimeWhenDead` seconds;
/// every ending returns it to the pool it came from. Main thread only.
class CanonBullet : public AGroundMonster, public eng::IPoolable {
 public:
  enum class State { Flying, Dead };

  /// Velocity, world units per second (the cannon sets it when it fires).
  eng::Vec3 bulletSpeed{};
  /// The ball's collider (the object's own collider when not set).
  eng::Ref<eng::Collider2D> col;

  /// Seconds a ball flies before it vanishes with an impact.
  static constexpr float kLifeTime = 10.0f;

  CanonBullet();
  /// Finds the body and registers `col` as an enemy's with the level's collider registry.
  void Awake() override;
  void FixedUpdate() override;
  /// The ball's collider is a trigger: it passes the cannon it leaves from and ends where it touches.
  void OnTriggerEnter2D(eng::Collider2D* other) override;
  void OnSpawn() override;

  /// Any stomp knocks the ball out.
  void DeadByJumpOn(eng::Collider2D* player) override;
  /// Shots pass a cannon ball by.
  void DeadByBullet() override {}
  /// Knocked out: reward, sound, collider off, falls from an upward throw.
  void Dead();

  State CurrentState() const { return _state; }
  float LifeTime() const { return _lifeTimeCount; }

 private:
  /// Back to the pool with the impact effect at `at`.
  void End(eng::Vec3 at);
  /// Kills another enemy the ball runs into (enemies' bodies never touch, so the ball looks).
  bool HitEnemyInTheWay();
  void HardHit();

  State _state = State::Flying;
  float _lifeTimeCount = 0.0f;
};

}  // namespace Tavro
