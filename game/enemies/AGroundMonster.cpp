// The shared enemy life cycle: set-up, probes, turning, the two deaths and the removal.
#include "game/enemies/AGroundMonster.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Tuning.h"
#include "game/controller/PhysicHelper.h"
#include "game/controller/PlayerController.h"
#include "game/ui/feedback/AudioWrapper.h"
#include "game/ui/feedback/EffectSpawner.h"

namespace Tavro {

void AGroundMonster::Awake() {
  _moveDirection = startDirection == Direction::Left ? eng::Vec2{-1.0f, 0.0f} : eng::Vec2{1.0f, 0.0f};
  _boxCollider = GetComponent<eng::BoxCollider2D>();
  _rigidbody = GetComponent<eng::Rigidbody2D>();
  _right = {1.0f, 0.0f};
  _deadScale = {1.0f, 0.02f, 1.0f};
  _facingLeftScale = {1.0f, 1.0f, -1.0f};
  _facingRightScale = {1.0f, 1.0f, 1.0f};
  ro_AnimationMoveHash = eng::Animator::StringToHash("Move");
  // Enemies meet only through their probes (a wall probe whose `wallLayer` holds the enemies' layer
  // turns a walker back at another; a sliding shell's probe kills): their bodies never touch, so a
  // dynamic shell animal is never pushed back by a kinematic walker, and none lands on another.
  eng::Physics2D::IgnoreLayerCollision(Layers::kEnemy, Layers::kEnemy, true);
}

bool AGroundMonster::IsWallOrNonGroundAhead() const {
  const float w = _boxCollider ? _boxCollider->size().x : 1.0f;
  const eng::Vec2 p = _rigidbody ? _rigidbody->position() : eng::Vec2(transform()->position());
  const float s = _moveDirection.x > 0.0f ? 1.0f : -1.0f;
  const eng::Vec2 origin = p + eng::Vec2{0.0f, 0.1f} + _right * (s * 0.51f * w);
  if (eng::Physics2D::Raycast(origin, _moveDirection, raycastLenght, wallLayer)) return true;
  return !eng::Physics2D::Raycast(origin, _moveDirection + eng::Vec2{0.0f, -1.0f}, 0.5f, groundLayer);
}

void AGroundMonster::Flip() {
  if (_moveDirection.x > 0.0f) {
    _moveDirection.x = -1.0f;
    transform()->SetRotation(eng::Quat::Euler(0.0f, 180.0f, 0.0f));
    transform()->SetLocalScale(_facingLeftScale);
  } else {
    _moveDirection.x = 1.0f;
    transform()->SetRotation(eng::Quat::Identity());
    transform()->SetLocalScale(_facingRightScale);
  }
  // The renderer reads both the half turn and the negative scale z as a mirror, and the two cancel;
  // the sprites are mirrored here so that the drawn facing follows the walking direction.
  for (auto* sprite : gameObject()->GetComponentsInChildren<eng::SpriteRenderer>(true))
    sprite->flipX = _moveDirection.x < 0.0f;
}

eng::Routine AGroundMonster::CoDisable() {
  co_await eng::Seconds{disappearTimeWhenDead};
  eng::Destroy(gameObject());
}

AGroundMonster* AGroundMonster::FromCollider(eng::Collider2D* collider) {
  if (!collider) return nullptr;
  AGroundMonster* monster = nullptr;
  if (PhysicHelper::HasInstance() && PhysicHelper::Instance()->TryGetEnemy(collider, monster) && monster)
    return monster;
  if (auto* own = collider->GetComponent<AGroundMonster>()) return own;
  if (auto* body = collider->attachedRigidbody()) return body->GetComponent<AGroundMonster>();
  return nullptr;
}

bool AGroundMonster::PayJumpReward() {
  if (_isDead) return false;
  _isDead = true;
  AudioWrapper::Instance()->PlaySFX(SFX::KillEnemy);
  const eng::Vec3 raised = transform()->position() + eng::Vec3{0.0f, Tuning::kKillEffectHeight, 0.0f};
  PlayerController::OnKillEnemy.Invoke(raised);
  EffectSpawner::Spawn(EFX::JumpOnEnemyHead, raised);
  return true;
}

void AGroundMonster::DeadByJumpOn(eng::Collider2D* /*player*/) { PayJumpReward(); }

void AGroundMonster::DeadByBullet() {
  if (_isDead) return;
  _isDead = true;
  PlayerController::OnKillEnemy.Invoke(transform()->position());
  AudioWrapper::Instance()->PlaySFX(SFX::KillEnemy);
  if (_boxCollider) _boxCollider->SetEnabled(false);
  if (_rigidbody) {
    _rigidbody->SetGravityScale(Tuning::kKnockedOutGravityScale);
    _rigidbody->SetBodyType(eng::RigidbodyType2D::Dynamic);
  }
  _allowMove = false;
  if (animator) animator->SetEnabled(false);
  transform()->SetLocalScale({1.0f, -1.0f, 1.0f});
  const int h = eng::Random::Range(-1, 1);
  if (_rigidbody) _rigidbody->SetVelocity({static_cast<float>(h), Tuning::kKnockedOutRiseSpeed});
  StartCoroutine(CoDisable());
}

void AGroundMonster::SetMoveAnimation(float value) {
  if (animator) animator->SetFloat(ro_AnimationMoveHash, value);
}

}  // namespace Tavro
