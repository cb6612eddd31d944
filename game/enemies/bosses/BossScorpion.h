// BossScorpion: the ground boss. It walks at the player inside its arena, runs to a flee point on
// its side after every hit, turns to the player and attacks with its claws or tail from there, and
// sinks out of the arena after its last hit. Depends on the enemy base, the arena, the fireball and
// the HUD's health bar; its animation hooks fire the shots and start the sinking.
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

/// The scorpion's states, read from the hit clock (see FixedUpdate).
enum class ScorpionState { Stalking, Fleeing, Attacking, Recovering, Dead };

/// The scorpion boss. `_hitTime` is the time relative to the last hit: −6 at set-up, 3 at a hit,
/// falling by the physics step (and by 1 for each attack it triggers); hits count only at −4 or
/// below. A scorpion without its arena, flee points, muzzles, player, fireball or health bar logs
/// one error naming the object and the field and stays still. Main thread only.
class BossScorpion : public AGroundMonster {
 public:
  std::string KindName() const override { return "BossScorpion"; }

  BossScorpion() { movementSpeed = 3.0f; }

  /// Raised once, when the scorpion dies.
  eng::Event<> OnBossDead;
  eng::Ref<BossZone> bossZone;
  int health = 5;
  int bossScore = 1000;
  /// The fireball template (carries BossBullet), spawned through the object pool.
  eng::Ref<eng::GameObject> bossFireBall;
  /// The claw muzzle and the tail muzzle: position and forward direction.
  eng::Ref<eng::GameObject> shootDir;
  eng::Ref<eng::GameObject> shootDirTail;
  /// The player, aimed at and walked to.
  eng::Ref<eng::GameObject> player;
  /// The health display on the HUD (shows every hit).
  eng::Ref<BossHealthBar> bossHealthBar;
  /// The object turned to face left or right, holding the muzzles (default: the animator's object).
  /// The drawn sprites are not turned with it: they mirror by its facing.
  eng::Ref<eng::GameObject> model;
  eng::Vec3 rightEuler{0.0f, 90.0f, 0.0f};
  eng::Vec3 leftEuler{0.0f, 270.0f, 0.0f};
  eng::Color white{1.0f, 1.0f, 1.0f, 1.0f};
  eng::Color red{1.0f, 0.6117647f, 0.6117647f, 1.0f};

  void Awake() override;
  std::optional<MissingSetting> CheckRequiredSettings() const override;
  void FixedUpdate() override;
  void DeadByJumpOn(eng::Collider2D* player) override;
  void DeadByBullet() override;
  /// One counted hit (ignored while fleeing, attacking or recovering, and once dead).
  void Dead();
  /// Turns the model towards the sign of `dir` and walks that way by `speed` × the step.
  void Move(float dir, float speed);
  bool IsCloseWithRunPoint() const;
  /// The claw shot and the tail shot: one fireball along the muzzle (none once dead).
  void Shoot();
  void ShootByTail();
  /// Begins the sinking (once).
  void DropOutWhenDead();
  /// About 300 frames: forward a little, then tilting and sinking by about 9 units.
  eng::Routine CoDropOut();

  ScorpionState State() const { return _state; }
  int Health() const { return health; }
  float HitTime() const { return _hitTime; }
  eng::Vec3 RunPoint() const { return runPoint; }
  /// Attacks triggered since set-up.
  int Attacks() const { return _attacks; }
  bool IsWired() const { return _wired; }
  bool IsSinking() const { return _sinking; }
  eng::Color Tint() const { return _tint; }

 private:
  eng::Transform* Model() const;
  void TurnTowards(eng::Vec3 euler, float share);
  void SetTint(eng::Color c);
  void Fire(eng::GameObject* muzzle);
  /// The first wiring field that is missing (or health below 1), or null.
  const char* MissingWiring() const;

  ScorpionState _state = ScorpionState::Stalking;
  float _countTime = 0.0f;
  float _hitTime = -6.0f;
  eng::Vec3 runPoint{0.0f, 0.0f, 0.0f};
  int animationAttackHash = 0;
  int _animationDeadHash = 0;
  std::vector<eng::SpriteRenderer*> _meshRenderer;
  eng::Color _tint{1.0f, 1.0f, 1.0f, 1.0f};
  bool _windUp = false;
  bool _wired = false;
  bool _sinking = false;
  int _attacks = 0;
};

}  // namespace Tavro
