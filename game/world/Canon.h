// Canon: fires a cannon ball at the player every few seconds while the player is in range.
#pragma once

#include <optional>

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
class ParticleSystem;
class Prefab;
}  // namespace eng

namespace Tavro {

class Canon : public eng::Component {
 public:
  /// The target; the player controller's object when not set.
  eng::Ref<eng::GameObject> player;
  /// The cannon ball fired (a prefab whose root carries the ball's `bulletSpeed` field).
  std::shared_ptr<eng::Prefab> bulletPrefab;
  /// Seconds between shots.
  float delayShoot = 5.0f;
  /// Seconds before the first shot becomes possible.
  float startDelayTime = 0.0f;
  /// Speed given to the cannon ball, units/s.
  float bulletSpeed = 2.0f;
  eng::Ref<eng::ParticleSystem> _leftFx;
  eng::Ref<eng::ParticleSystem> _rightFx;

  void Awake() override;
  /// A cannon needs its ball template.
  std::optional<MissingSetting> CheckRequiredSettings() const override;
  void Start() override;
  void FixedUpdate() override;
  /// One shot at the player, when in range (between about 1.41 and 50 units).
  void Shoot();
  /// Shots fired so far (for the level dump and tests).
  int ShotsFired() const { return _shots; }

 private:
  void Flash(eng::ParticleSystem* fx);

  float _counterStart = 0.0f;
  float _counterDelay = 0.0f;
  eng::Quat facingLeft{};
  eng::Quat facingRight{};
  int _shots = 0;
};

}  // namespace Tavro
