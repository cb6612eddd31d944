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
#include "game/Tags.h"
#include "game/Tuning.h"
#include "game/controller/PlayerController.h"
#include "game/ui/feedback/EffectSpawner.h"

namespace Tavro {

namespace {
// Landings within this many frames of an accepted one are ignored.
constexpr int kLandingGuardFrames = 9;
// Fall speed of a sliding shell, units/s.
constexpr float kSlideFallSpeed = 10.0f;
}  // namespace

// The hash is looked up once here, and WrapIntoShield needs it, so a kind that overrides Awake has
// to call this version.
void ShellMonster::Awake() {
  AGroundMonster::Awake();
  ro_AnimationShieldHash = eng::Animator::StringToHash("Shield");
}

eng::Transform* ShellMonster::Model() const { return animator ? animator->transform() : nullptr; }

void ShellMonster::WrapIntoShield(bool wrap) {
  if (animator) animator->SetBool(ro_AnimationShieldHash, wrap);
}

void ShellMonster::Move() {
  eng::Vec3 p = transform()->position();
  p.x += _moveDirection.x * eng::Time::deltaTime();
  transform()->SetPosition(p);
}

// Kinds call this from their own walking driver, such as the snail's crawl hook. The state test
// makes a late call harmless once the animal has withdrawn.
void ShellMonster::WalkStep() {
  if (_state != ShellState::Walking) return;
  if (IsWallOrNonGroundAhead() && _allowMove) Flip();
  if (_allowMove) Move();
  SetMoveAnimation(Tuning::kWalkAnimationSpeed);
}

void ShellMonster::SpawnHitEffect(eng::Vec3 at) const {
  if (_spawnsHitEffects)
    EffectSpawner::Spawn(EFX::JumpOnEnemyHead, at + eng::Vec3{0.0f, Tuning::kKillEffectHeight, 0.0f});
}

void ShellMonster::Update() {
  // Tested ahead of the state switch, so it applies to walking, resting and sliding alike.
  if (transform()->position().y < Tuning::kFallLineY) eng::Destroy(gameObject());
  const float dt = eng::Time::deltaTime();
  switch (_state) {
    case ShellState::Walking:
      // Walking is driven by the kind (its physics step or its crawl animation).
      return;
    case ShellState::Resting:
      if (ShellTimeIsUp(dt)) return;
      WatchSides();
      break;
    case ShellState::Sliding:
      if (ShellTimeIsUp(dt)) return;
      SlideStep(dt);
      break;
  }
  // Reached only in the shell. A landing sets the count to 0, and the ninth such update lets the
  // next landing through.
  ++frameCount;
  if (frameCount >= kLandingGuardFrames) _getHitThisFrame = false;
}

bool ShellMonster::ShellTimeIsUp(float dt) {
  // The clock restarts only when a walking animal withdraws or when the time runs out. Kicking or
  // stopping the shell does not extend its stay.
  if (_shieldedTime > waitInShieldStateTime) {
    _shieldedTime = 0.0f;
    // Our sprites are drawn side-on, so the model's side view (its walking pose) is its own
    // unturned orientation; the spin is undone here.
    if (eng::Transform* model = Model()) model->SetLocalRotation(eng::Quat::Identity());
    _delta = {};
    StopShieldMove();
    return true;
  }
  // The clock runs from entering the shell, whether the shell rests or slides.
  _shieldedTime += dt;
  return false;
}

// The body supplies the fall while the transform supplies the sideways motion. With the default
// speed of 2, a frame of 0.02 s moves the shell 0.04 units and turns the model 7.2 degrees.
void ShellMonster::SlideStep(float dt) {
  if (_rigidbody) _rigidbody->SetVelocity({0.0f, -kSlideFallSpeed});
  eng::Vec3 p = transform()->position();
  p.x += _moveDirection.x * shieldedSpeed * dt;
  transform()->SetPosition(p);
  _delta.y += _rotateSpeed * dt;
  if (eng::Transform* model = Model()) model->SetLocalEulerAngles(_delta);
  CheckObstacle();
}

void ShellMonster::WatchSides() {
  if (!_boxCollider) return;
  const eng::Vec3 pos = transform()->position();
  // Starts each ray just outside the box: a width of 1 with no offset gives 0.55, which is 0.05
  // past the edge.
  const float c = 0.55f * _boxCollider->size().x + _boxCollider->offset().x;
  const auto right = eng::Physics2D::Raycast({pos.x + c, pos.y + 0.4f}, {1.0f, 0.0f}, 0.1f, playerLayer);
  const auto left = eng::Physics2D::Raycast({pos.x - c, pos.y + 0.4f}, {-1.0f, 0.0f}, 0.1f, playerLayer);
  // A hit needs both the layer mask and the player tag, so other objects on playerLayer do not
  // kick the shell.
  const bool rightHit = right && right.collider->CompareTag(Tags::kPlayer);
  const bool leftHit = left && left.collider->CompareTag(Tags::kPlayer);
  // Both rays are tested; the left one wins when both find the player.
  if (leftHit) {
    StartSliding({1.0f, 0.0f}, false);
  } else if (rightHit) {
    StartSliding({-1.0f, 0.0f}, false);
  }
}

// A stomp kick is deadly at once. A side kick starts with the player touching the shell, so the
// kill flag waits for CoWaitToKill and gives the player time to get clear.
void ShellMonster::StartSliding(eng::Vec2 direction, bool deadlyAtOnce) {
  _state = ShellState::Sliding;
  _moveDirection = direction;
  if (deadlyAtOnce) {
    _canKillPlayer = true;
  } else {
    StartCoroutine(CoWaitToKill());
  }
}

eng::Routine ShellMonster::CoWaitToKill() {
  for (int i = 0; i < _kickDelayFrames; ++i) co_await eng::NextFrame{};
  _canKillPlayer = true;
}

// _moveDirection is left alone, so the animal walks on the way it last slid. WrapIntoShield is
// virtual, and through it each kind brings its body back.
void ShellMonster::StopShieldMove() {
  _state = ShellState::Walking;
  if (_rigidbody) _rigidbody->SetVelocity({0.0f, 0.0f});
  _canKillPlayer = true;
  WrapIntoShield(false);
}

// Each accepted landing advances the cycle: walking to resting, resting to sliding, sliding back
// to resting. The guard keeps one stomp that reports several contacts from running through more
// than one step.
void ShellMonster::DeadByJumpOn(eng::Collider2D* player) {
  if (_getHitThisFrame || _isDead) return;
  SpawnHitEffect(transform()->position());
  frameCount = 0;
  _getHitThisFrame = true;
  switch (_state) {
    case ShellState::Walking:
      _state = ShellState::Resting;
      _shieldedTime = 0.0f;
      WrapIntoShield(true);
      _canKillPlayer = false;
      break;
    case ShellState::Resting: {
      // Falls back to the shell's own x when no player is found, which counts as level.
      float playerX = transform()->position().x;
      if (player) {
        playerX = player->transform()->position().x;
      } else if (PlayerController* found = eng::FindObjectOfType<PlayerController>()) {
        playerX = found->transform()->position().x;
      }
      // Away from the player; exactly level in x goes left.
      StartSliding(transform()->position().x > playerX ? eng::Vec2{1.0f, 0.0f} : eng::Vec2{-1.0f, 0.0f}, true);
      break;
    }
    case ShellState::Sliding:
      _state = ShellState::Resting;
      if (_rigidbody) _rigidbody->SetVelocity({0.0f, 0.0f});
      _canKillPlayer = false;
      break;
  }
}

void ShellMonster::CheckObstacle() {
  const float w = _boxCollider ? _boxCollider->size().x : 1.0f;
  const eng::Vec2 p = _rigidbody ? _rigidbody->position() : eng::Vec2(transform()->position());
  const float s = _moveDirection.x > 0.0f ? 1.0f : -1.0f;
  // The origin lies 0.55 widths ahead, just beyond the box's edge, and 0.1 above the body's
  // position.
  const eng::Vec2 origin = p + eng::Vec2{0.0f, 0.1f} + eng::Vec2{1.0f, 0.0f} * (s * 0.55f * w);
  if (auto hit = eng::Physics2D::Raycast(origin, _moveDirection, raycastLenght, Layers::kEnemyMask)) {
    AGroundMonster* victim = AGroundMonster::FromCollider(hit.collider);
    // If the ray meets the shell's own collider, the wall test below still runs.
    if (victim && victim != this) {
      victim->DeadByBullet();
      SpawnHitEffect(victim->transform()->position());
      // After a kill the shell keeps its direction and skips the wall test for this frame.
      return;
    }
  }
  if (eng::Physics2D::Raycast(origin, _moveDirection, raycastLenght, Layers::kGroundMask)) Flip();
}

// Death triggers use the shot death, whichever shell state the animal is in.
void ShellMonster::OnTriggerEnter2D(eng::Collider2D* other) {
  if (other && other->CompareTag(Tags::kDeathTrigger)) DeadByBullet();
}

}  // namespace Tavro
