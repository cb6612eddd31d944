// BossEvilBat: the flying bat boss. It chases the player inside its arena, hovers and fires
// three-way volleys, flees to a flee point after every hit and pays the boss score on its last one.
// Depends on the enemy base, the arena, the fireball and the HUD's health bar.
#pragma once

#include <optional>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/enemies/AGroundMonster.h"

namespace eng {
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace eng

namespace Tavro {

class BossHealthBar;
class BossZone;

/// The bat's states (see FixedUpdate).
enum class BatState { Waiting, Chasing, Hovering, Fleeing, Dead };

/// The bat boss. Set-up on first activation checks its wiring: a bat without its arena, muzzle,
/// fireball or health bar logs one error naming the object and the field and stays still. Every
/// counted hit starts three seconds of fleeing in which further hits are ignored. Main thread only.
class BossEvilBat : public AGroundMonster {
 public:
  std::string KindName() const override { return "BossEvilBat"; }

  /// Seconds of a volley's wind-up flash before it fires (drawing only).
  static constexpr float kWindUp = 0.4f;
  /// Seconds of fleeing after a counted hit.
  static constexpr float kFleeTime = 3.0f;
  /// Volleys of a flee: one a second.
  static constexpr int kFleeVolleys = 3;

  BossEvilBat() { movementSpeed = 3.0f; }

  /// Raised once, when the bat dies.
  eng::Event<> OnBossDead;
  float range = 10.0f;
  eng::Ref<BossZone> bossZone;
  float tracingTime = 5.0f;
  float idleTime = 2.0f;
  int health = 10;
  float shootCooldown = 1.0f;
  int bossScore = 1000;
  /// The fireball template (carries BossBullet), spawned through the object pool.
  eng::Ref<eng::GameObject> bossFireBall;
  /// The muzzle: its position and forward direction.
  eng::Ref<eng::GameObject> shootDir;
  eng::Ref<BossHealthBar> bossHealthBar;
  eng::Vec3 rightEuler{0.0f, 30.0f, -5.0f};
  eng::Vec3 leftEuler{0.0f, 150.0f, -5.0f};
  eng::Color white{1.0f, 1.0f, 1.0f, 1.0f};
  eng::Color red{1.0f, 0.6117647f, 0.6117647f, 1.0f};

  void Awake() override;
  std::optional<MissingSetting> CheckRequiredSettings() const override;
  void FixedUpdate() override;
  void DeadByJumpOn(eng::Collider2D* player) override;
  void DeadByBullet() override;
  /// One counted hit (ignored while fleeing and once dead).
  void Dead();
  /// Fires three fireballs from the muzzle: straight along it and turned 30° either way.
  void Shoot();

  BatState State() const { return _state; }
  int Health() const { return health; }
  eng::Vec3 RunPoint() const { return runPoint; }
  float HitTime() const { return _hitTime; }
  /// Whether the set-up found every wired field.
  bool IsWired() const { return _wired; }
  /// The tint the bat is drawn with now (flee flash, wind-up flash, recovery).
  eng::Color Tint() const { return _tint; }

 private:
  eng::Transform* Model() const;
  void TurnTowards(eng::Vec3 euler, float share);
  void SetTint(eng::Color c);
  /// The first wiring field that is missing (or health below 1), or null.
  const char* MissingWiring() const;

  BatState _state = BatState::Waiting;
  eng::Ref<eng::GameObject> _target;
  float _countTime = 0.0f;
  float _hitTime = -1.0f;
  eng::Vec3 runPoint{0.0f, 0.0f, 0.0f};
  std::vector<eng::SpriteRenderer*> _meshRenderer;
  eng::Color _tint{1.0f, 1.0f, 1.0f, 1.0f};
  eng::Color _baseTint{1.0f, 1.0f, 1.0f, 1.0f};
  bool _wired = false;
  long _lastVolleyPeriod = -1;
  int _fleeVolleys = kFleeVolleys;
};

}  // namespace Tavro
