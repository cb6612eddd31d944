// Crab: runs and rests in turns; flattened by a stomp.
#include "game/enemies/Crab.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/Tuning.h"

namespace Tavro {

Crab::Crab() {
  canBeKillWhenJumpOn = true;
  startDirection = Direction::Left;
}

void Crab::Awake() {
  AGroundMonster::Awake();
  // `idle` chooses the first phase: true starts the crab resting, false running.
  _state = idle ? State::Resting : State::Running;
}

void Crab::Update() {
  // Turning comes before the step, so the same frame already walks away from the wall or ledge.
  if (IsWallOrNonGroundAhead() && _allowMove) Flip();
  if (!_allowMove) return;
  countTime += eng::Time::deltaTime();
  switch (_state) {
    case State::Running: {
      // On the frame that ends a run the crab still takes its step, then falls through to the rest
      // with `countTime` at 0.
      if (countTime > runTime) {
        countTime = 0.0f;
        _state = State::Resting;
      }
      SetMoveAnimation(Tuning::kWalkAnimationSpeed);
      eng::Vec3 p = transform()->position();
      // The direction is 1 or -1, which gives one unit per second: a 0.02 s frame moves 0.02
      // units.
      p.x += _moveDirection.x * eng::Time::deltaTime();
      transform()->SetPosition(p);
      if (_state == State::Running) break;
      // The step that ends the run already shows the rest.
      [[fallthrough]];
    }
    case State::Resting:
      if (countTime > idleTime) {
        countTime = 0.0f;
        // The move animation stays at 0 for this frame; running begins on the next Update.
        _state = State::Running;
      }
      SetMoveAnimation(0.0f);
      break;
  }
  idle = _state == State::Resting;
}

void Crab::DeadByJumpOn(eng::Collider2D* /*player*/) {
  if (!PayJumpReward()) return;
  _allowMove = false;
  // With the body out of the simulation, the crab stays where it was stomped while it flattens.
  if (_rigidbody) _rigidbody->SetSimulated(false);
  if (_boxCollider) _boxCollider->SetEnabled(false);
  if (animator) animator->SetEnabled(false);
  ShowStill("enemies/crab_squashed");
  eng::Tweens::Scale(transform(), _deadScale, Tuning::kFlattenSeconds);
  StartCoroutine(CoDisable());
}

void Crab::DeadByBullet() {
  // The base would return silently for a dead crab, and ShowStill would then replace the squashed
  // picture with the hit one.
  if (_isDead) return;
  AGroundMonster::DeadByBullet();
  ShowStill("enemies/crab_hit");
}

void Crab::ShowStill(const char* frame) {
  for (auto* sprite : gameObject()->GetComponentsInChildren<eng::SpriteRenderer>(true)) {
    sprite->followAnimator = false;
    sprite->sprite = frame;
  }
}

}  // namespace Tavro
