// The shell enemies' shared behaviour: withdrawing, resting, sliding, kicking and coming out.
#include "game/enemies/ShellMonster.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/world/LevelLinks.h"

namespace Tavro {

namespace {
constexpr float kRemoveBelowY = -13.0f;
constexpr int kEnemyLayerMask = 64;
constexpr int kGroundLayerMask = 8;
// Landings within this many frames of an accepted one are ignored.
constexpr int kLandingGuardFrames = 9;
}  // namespace

void ShellMonster::Awake() {
  AGroundMonster::Awake();
  ro_AnimationShieldHash = eng::Animator::StringToHash("Shield");
}

eng::Transform* ShellMonster::Model() const { return animator ? animator->transform() : nullptr; }

void ShellMonster::Move() {
  eng::Vec3 p = transform()->position();
  p.x += _moveDirection.x * eng::Time::deltaTime();
  transform()->SetPosition(p);
}

void ShellMonster::WalkStep() {
  if (_shielded) return;
  if (IsWallOrNonGroundAhead() && _allowMove) Flip();
  if (_allowMove) Move();
  SetMoveAnimation(10.0f);
}

void ShellMonster::Update() {
  if (transform()->position().y < kRemoveBelowY) eng::Destroy(gameObject());
  if (!_shielded) return;
  if (_shieldedTime > waitInShieldStateTime) {
    _shieldedTime = 0.0f;
    // Our sprites are drawn side-on, so the model's side view (its walking pose) is its own
    // unturned orientation; the spin is undone here.
    if (eng::Transform* model = Model()) model->SetLocalRotation(eng::Quat::Identity());
    _delta = {};
    StopShieldMove();
    return;
  }
  const float dt = eng::Time::deltaTime();
  _shieldedTime += dt;
  if (_moving) {
    if (_rigidbody) _rigidbody->SetVelocity({0.0f, -10.0f});
    eng::Vec3 p = transform()->position();
    p.x += _moveDirection.x * shieldedSpeed * dt;
    transform()->SetPosition(p);
    _delta.y += _rotateSpeed * dt;
    if (eng::Transform* model = Model()) model->SetLocalEulerAngles(_delta);
    CheckObstacle();
  } else if (_boxCollider) {
    const eng::Vec3 pos = transform()->position();
    const float c = 0.55f * _boxCollider->size().x + _boxCollider->offset().x;
    const auto right = eng::Physics2D::Raycast({pos.x + c, pos.y + 0.4f}, {1.0f, 0.0f}, 0.1f, playerLayer);
    const auto left = eng::Physics2D::Raycast({pos.x - c, pos.y + 0.4f}, {-1.0f, 0.0f}, 0.1f, playerLayer);
    const bool rightHit = right && right.collider->CompareTag("Player");
    const bool leftHit = left && left.collider->CompareTag("Player");
    // Both rays are tested; the left one wins when both find the player.
    if (leftHit) {
      StartSliding({1.0f, 0.0f}, false);
    } else if (rightHit) {
      StartSliding({-1.0f, 0.0f}, false);
    }
  }
  ++frameCount;
  if (frameCount >= kLandingGuardFrames) _getHitThisFrame = false;
}

void ShellMonster::StartSliding(eng::Vec2 direction, bool deadlyAtOnce) {
  _moving = true;
  _moveDirection = direction;
  if (deadlyAtOnce) {
    _canKillPlayer = true;
  } else {
    StartCoroutine(CoWaitToKill());
  }
}

eng::Routine ShellMonster::CoWaitToKill() {
  for (int i = 0; i < KickDelayFrames(); ++i) co_await eng::NextFrame{};
  _canKillPlayer = true;
}

void ShellMonster::StopShieldMove() {
  _shielded = false;
  _moving = false;
  if (_rigidbody) _rigidbody->SetVelocity({0.0f, 0.0f});
  _canKillPlayer = true;
  WrapIntoShield(false);
}

void ShellMonster::DeadByJumpOn(eng::Collider2D* player) {
  if (_getHitThisFrame || _isDead) return;
  if (SpawnsHitEffects())
    Links::SpawnEfx(Links::Efx::JumpOnEnemyHead, transform()->position() + eng::Vec3{0.0f, 1.0f, 0.0f});
  frameCount = 0;
  _getHitThisFrame = true;
  if (!_shielded) {
    _shielded = true;
    _shieldedTime = 0.0f;
    WrapIntoShield(true);
    _canKillPlayer = false;
  } else if (!_moving) {
    float playerX = transform()->position().x;
    if (player) {
      playerX = player->transform()->position().x;
    } else if (eng::GameObject* go = Links::PlayerObject(Links::FindPlayer())) {
      playerX = go->transform()->position().x;
    }
    // Away from the player; exactly level in x goes left.
    StartSliding(transform()->position().x > playerX ? eng::Vec2{1.0f, 0.0f} : eng::Vec2{-1.0f, 0.0f}, true);
  } else {
    _moving = false;
    if (_rigidbody) _rigidbody->SetVelocity({0.0f, 0.0f});
    _canKillPlayer = false;
  }
}

void ShellMonster::CheckObstacle() {
  const float w = _boxCollider ? _boxCollider->size().x : 1.0f;
  const eng::Vec2 p = _rigidbody ? _rigidbody->position() : eng::Vec2(transform()->position());
  const float s = _moveDirection.x > 0.0f ? 1.0f : -1.0f;
  const eng::Vec2 origin = p + eng::Vec2{0.0f, 0.1f} + eng::Vec2{1.0f, 0.0f} * (s * 0.55f * w);
  if (auto hit = eng::Physics2D::Raycast(origin, _moveDirection, raycastLenght, kEnemyLayerMask)) {
    AGroundMonster* victim = Links::EnemyOf(hit.collider);
    if (victim && victim != this) {
      victim->DeadByBullet();
      if (SpawnsHitEffects())
        Links::SpawnEfx(Links::Efx::JumpOnEnemyHead, victim->transform()->position() + eng::Vec3{0.0f, 1.0f, 0.0f});
      return;
    }
  }
  if (eng::Physics2D::Raycast(origin, _moveDirection, raycastLenght, kGroundLayerMask)) Flip();
}

void ShellMonster::OnTriggerEnter2D(eng::Collider2D* other) {
  if (other && other->CompareTag("DeathTrigger")) DeadByBullet();
}

}  // namespace Tavro
