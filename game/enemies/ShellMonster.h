// ShellMonster: what the snail and the tortoise share: the shell states, the sliding-shell probe,
// the side kick and the timeout that lets the animal walk again.
#pragma once

#include "engine/core/Object.h"
#include "game/enemies/AGroundMonster.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace Tavro {

/// Shared base of `Snail` and `Tortoise`. The kind-specific parts are the virtual hooks below.
class ShellMonster : public AGroundMonster {
 public:
  /// Seconds in the shell before the animal comes out.
  float waitInShieldStateTime = 5.0f;
  /// Sliding speed of the shell, units/s.
  float shieldedSpeed = 2.0f;
  /// Layers the side probes of a resting shell look for (mask; layer 8 = 256).
  int playerLayer = 256;
  /// The soft body and legs shown outside the shell.
  eng::Ref<eng::GameObject> snailMeet;

  void Awake() override;
  void Update() override;
  void DeadByJumpOn(eng::Collider2D* player) override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;

  /// Sets the "Shield" animation bool and shows or hides the body (kind-specific).
  virtual void WrapIntoShield(bool wrap) = 0;
  /// Leaves the shell: walking again, deadly to the touch.
  void StopShieldMove();
  /// The sliding shell's probe: kills the enemy ahead, or turns at a wall.
  void CheckObstacle();
  /// Waits `KickDelayFrames()` frames, then makes the shell deadly.
  eng::Routine CoWaitToKill();
  /// One walking step: x += direction x frame time.
  void Move();

  bool IsShielded() const { return _shielded; }
  bool IsMoving() const { return _moving; }
  float ShieldedTime() const { return _shieldedTime; }

 protected:
  /// Frames from a side kick until the shell can kill the player.
  virtual int KickDelayFrames() const = 0;
  /// Whether landings and shell kills spawn the head-stomp effect.
  virtual bool SpawnsHitEffects() const = 0;
  /// The object carrying the animation (turned while the shell spins).
  eng::Transform* Model() const;
  /// Walks one update outside the shell: turn at walls and ledges, step, "Move" = 10.
  void WalkStep();
  void StartSliding(eng::Vec2 direction, bool deadlyAtOnce);

  int ro_AnimationShieldHash = 0;
  bool _shielded = false;
  float _shieldedTime = 0.0f;
  bool _moving = false;
  bool _getHitThisFrame = false;

 public:
  /// Frames counted since the last accepted landing.
  int frameCount = 0;

 protected:
  float _rotateSpeed = 360.0f;
  eng::Vec3 _delta{0.0f, 0.0f, 0.0f};
};

}  // namespace Tavro
