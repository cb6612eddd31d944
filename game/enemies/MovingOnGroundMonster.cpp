// The plain walker: turns at walls and ledges; a stomp flattens it.
#include "game/enemies/MovingOnGroundMonster.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tweens.h"
#include "game/Layers.h"
#include "game/Tuning.h"

namespace Tavro {

void MovingOnGroundMonster::Update() {
  if (IsWallOrNonGroundAhead() && _allowMove) Flip();
  if (_allowMove) Move();
  SetMoveAnimation(Tuning::kWalkAnimationSpeed);
}

void MovingOnGroundMonster::Move() {
  eng::Vec3 p = transform()->position();
  p.x += _moveDirection.x * eng::Time::deltaTime();
  transform()->SetPosition(p);
}

void MovingOnGroundMonster::DeadByJumpOn(eng::Collider2D* player) {
  // The enemies' layer in the ground mask marks a walker that sliding shells run over; such a walker
  // dies as if shot when stomped.
  if ((groundLayer & Layers::kEnemyMask) != 0) {
    DeadByBullet();
    return;
  }
  if (!PayJumpReward()) return;
  _allowMove = false;
  if (_rigidbody) _rigidbody->SetSimulated(false);
  if (_boxCollider) _boxCollider->SetEnabled(false);
  if (animator) animator->SetEnabled(false);
  eng::Tweens::Scale(transform(), _deadScale, Tuning::kFlattenSeconds);
  StartCoroutine(CoDisable());
  (void)player;
}

}  // namespace Tavro
