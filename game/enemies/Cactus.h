// Cactus: a biting plant that stands still, bites on a timer and can only be shot.
#pragma once

#include "engine/core/Object.h"
#include "game/enemies/AGroundMonster.h"

namespace eng {
class Collider2D;
class SpriteRenderer;
}  // namespace eng

namespace Tavro {

/// Fires the animation trigger "Attack" every `coolDownAttack` seconds. Landings do nothing to it
/// (landing on it hurts, as it is not stompable); a shot ends its attacks at once, fires "Dead" and
/// fades it out 1.5 s later over 90 frames, after which its object is deactivated. Main thread only.
class Cactus : public AGroundMonster {
 public:
  enum class State { Waiting, Dead };

  /// Seconds between attacks.
  float coolDownAttack = 4.0f;
  /// The body, faded out after death.
  eng::Ref<eng::SpriteRenderer> render1;
  /// The biting part, disabled on death.
  eng::Ref<eng::Collider2D> mouth;
  /// Time since the last attack, seconds.
  float _coolDownTime = 0.0f;

  /// Seconds from the death to the start of the fade, and frames of the fade.
  static constexpr float kFadeDelay = 1.5f;
  static constexpr int kFadeFrames = 90;

  void Awake() override;
  void Update() override;
  /// Landings do nothing to a plant.
  void DeadByJumpOn(eng::Collider2D* /*player*/) override {}
  /// The plant death: reward, colliders off, "Dead", then the fade.
  void DeadByBullet() override;

  State CurrentState() const { return _state; }
  /// Attacks fired so far.
  int Attacks() const { return _attacks; }

 protected:
  /// The renderers the fade dims (the EatingPlant adds its second part).
  virtual void FadeTargets(std::vector<eng::SpriteRenderer*>& out) const;
  /// Waits the fade delay, dims the targets over the fade frames, then deactivates the object.
  eng::Routine CoFade();

  int ro_AnimationAttackHash = 0;
  int ro_AnimationDeadHash = 0;

 private:
  State _state = State::Waiting;
  int _attacks = 0;
};

/// The eating plant: a Cactus with a second body part faded with the first.
class EatingPlant : public Cactus {
 public:
  /// A second body part, faded with the first.
  eng::Ref<eng::SpriteRenderer> render2;

 protected:
  void FadeTargets(std::vector<eng::SpriteRenderer*>& out) const override;
};

}  // namespace Tavro
