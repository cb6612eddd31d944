// ShellMonster: what the snail and the tortoise share: the shell states, the sliding-shell probe,
// the side kick and the timeout that lets the animal walk again.
#pragma once

#include "engine/core/Object.h"
#include "game/Layers.h"
#include "game/enemies/AGroundMonster.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace Tavro {

/// Where a shell enemy is in its cycle. Dying leaves the state as it was (the body falls away).
enum class ShellState {
  /// Out of the shell, walking; deadly to the touch.
  Walking,
  /// In the shell, still; harmless, and set sliding by a landing or by the player at its side.
  Resting,
  /// In the shell, sliding; kills the enemies in its way and, after a kick's delay, the player.
  Sliding,
};

/// Shared base of `Snail` and `Tortoise`. A kind sets its tuning in its constructor and overrides
/// `WrapIntoShield` (calling this version first) for what its body does.
class ShellMonster : public AGroundMonster {
 public:
  /// Seconds in the shell before the animal comes out.
  float waitInShieldStateTime = 5.0f;
  /// Sliding speed of the shell, units/s.
  float shieldedSpeed = 2.0f;
  /// Layers the side probes of a resting shell look for (mask; by default the placed coins' layer,
  /// so a level sets it to the player's).
  int playerLayer = Layers::kPlacedCoinMask;
  /// The soft body and legs shown outside the shell.
  eng::Ref<eng::GameObject> snailMeet;

  void Awake() override;
  void Update() override;
  void DeadByJumpOn(eng::Collider2D* player) override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;

  /// Sets the "Shield" animation bool; the kinds show or hide their body after calling it.
  virtual void WrapIntoShield(bool wrap);
  /// Leaves the shell: walking again, deadly to the touch.
  void StopShieldMove();
  /// The sliding shell's probe: kills the enemy ahead, or turns at a wall.
  void CheckObstacle();
  /// Waits the kind's kick delay in frames, then makes the shell deadly.
  eng::Routine CoWaitToKill();
  /// One walking step: x += direction x frame time.
  void Move();

  ShellState State() const { return _state; }
  /// In the shell, resting or sliding.
  bool IsShielded() const { return _state != ShellState::Walking; }
  /// The shell is sliding.
  bool IsMoving() const { return _state == ShellState::Sliding; }
  float ShieldedTime() const { return _shieldedTime; }

  /// Frames counted since the last accepted landing.
  int frameCount = 0;

 protected:
  /// `kickDelayFrames`: frames from a side kick until the shell can kill the player;
  /// `spawnsHitEffects`: whether landings and shell kills spawn the head-stomp effect.
  ShellMonster(int kickDelayFrames, bool spawnsHitEffects)
      : _kickDelayFrames(kickDelayFrames), _spawnsHitEffects(spawnsHitEffects) {}

  /// The object carrying the animation (turned while the shell spins).
  eng::Transform* Model() const;
  /// Walks one update outside the shell: turn at walls and ledges, step, "Move" = 10.
  void WalkStep();

  int ro_AnimationShieldHash = 0;

 private:
  /// Counts the frame's time in the shell; true (and out of the shell) once the time is up.
  bool ShellTimeIsUp(float dt);
  /// One frame of the sliding shell: falling, sliding on, spinning, the probe ahead.
  void SlideStep(float dt);
  /// One frame of the resting shell: the player at either side kicks it away.
  void WatchSides();
  void StartSliding(eng::Vec2 direction, bool deadlyAtOnce);
  void SpawnHitEffect(eng::Vec3 at) const;

  const int _kickDelayFrames;
  const bool _spawnsHitEffects;
  ShellState _state = ShellState::Walking;
  float _shieldedTime = 0.0f;
  /// A landing was taken within the guard's frames; further landings are ignored.
  bool _getHitThisFrame = false;
  float _rotateSpeed = 360.0f;
  eng::Vec3 _delta{0.0f, 0.0f, 0.0f};
};

}  // namespace Tavro
