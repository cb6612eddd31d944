// CanonBullet: flies straight, ends on its first contact (killing an enemy it runs into, a hard hit
// on anything else in view), knocked out by a stomp; always returned to its pool.
#include "game/enemies/CanonBullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/tween/Tweens.h"
#include "game/Layers.h"
#include "game/Tags.h"
#include "game/Tuning.h"
#include "game/controller/PhysicHelper.h"
#include "game/controller/PlayerController.h"
#include "game/ui/feedback/AudioHandler.h"
#include "game/ui/feedback/AudioWrapper.h"
#include "game/ui/feedback/EffectSpawner.h"

namespace Tavro {

namespace {
constexpr float kShakeSeconds = 0.1f;
constexpr float kShakeStrength = 0.3f;
constexpr int kShakeVibrato = 1;
constexpr float kShakeRandomness = 5.0f;
}  // namespace

CanonBullet::CanonBullet() {
  // The base default is false, which would make a landing hurt the player instead of knocking the
  // ball out.
  canBeKillWhenJumpOn = true;
  disappearTimeWhenDead = 3.0f;
}

void CanonBullet::Awake() {
  // The ball keeps none of the walkers' set-up: it has no walking direction and no probes.
  _rigidbody = GetComponent<eng::Rigidbody2D>();
  if (!col) col = GetComponent<eng::Collider2D>();
  // Registering the pair lets AGroundMonster::FromCollider find this ball straight from its
  // collider.
  if (col && PhysicHelper::HasInstance()) PhysicHelper::Instance()->AddGroundMonster(col.get(), this);
}

// Pooled balls are reused, so this undoes what Dead and End leave behind: the Dead state, the
// disabled collider, and the dynamic body with its gravity and spin. `bulletSpeed` is not reset
// here; the cannon sets it for each shot.
void CanonBullet::OnSpawn() {
  _lifeTimeCount = 0.0f;
  _isDead = false;
  _state = State::Flying;
  if (col) col->SetEnabled(true);
  if (_rigidbody) {
    _rigidbody->SetBodyType(eng::RigidbodyType2D::Kinematic);
    _rigidbody->SetGravityScale(0.0f);
    _rigidbody->SetFreezeRotation(true);
    // FixedUpdate moves the ball through its transform, so the velocity of an earlier knock-out
    // must not add to that motion.
    _rigidbody->SetVelocity({0.0f, 0.0f});
  }
  transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
}

// Each step moves the ball first, then checks its age, then looks for enemies. A step of 0.02 s at
// a `bulletSpeed` x of 5 moves it 0.1 units.
void CanonBullet::FixedUpdate() {
  switch (_state) {
    case State::Flying: {
      const float step = eng::Time::fixedDeltaTime();
      transform()->SetPosition(transform()->position() + bulletSpeed * step);
      _lifeTimeCount += step;
      if (_lifeTimeCount > kLifeTime) {
        End(transform()->position());
        // Leaving here keeps an expired ball from reaching the enemy check and calling End a
        // second time.
        return;
      }
      if (HitEnemyInTheWay()) End({transform()->position().x, transform()->position().y, 0.0f});
      break;
    }
    case State::Dead:
      break;
  }
}

// Searches the box around the collider's bounds and kills the first living enemy found there, at
// most one per call. True tells FixedUpdate to end the ball.
bool CanonBullet::HitEnemyInTheWay() {
  if (!col || !col->enabled()) return false;
  const eng::Bounds b = col->bounds();
  for (eng::Collider2D* other :
       eng::Physics2D::OverlapBoxAll({b.center.x, b.center.y}, {b.size().x, b.size().y}, 0.0f, Layers::kEnemyMask)) {
    if (other == col.get() || !other->enabled()) continue;
    if (other->gameObject()->tag != Tags::kEnemy) continue;
    AGroundMonster* enemy = AGroundMonster::FromCollider(other);
    // Enemies already marked dead are skipped, so a corpse neither stops the ball nor takes a
    // second blow.
    if (!enemy || enemy == this || enemy->IsDead()) continue;
    if (dynamic_cast<CanonBullet*>(enemy)) continue;  // balls pass each other
    enemy->DeadByBullet();
    return true;
  }
  return false;
}

void CanonBullet::OnTriggerEnter2D(eng::Collider2D* other) {
  // The state check drops contacts that arrive after the ball has ended or been knocked out, so
  // one ball is not sent back to the pool twice.
  if (_state != State::Flying || !gameObject()->activeInHierarchy() || !other || !other->gameObject()) return;
  const std::string& tag = other->gameObject()->tag;
  if (tag == Tags::kPlayer) {
    PlayerController* player = other->gameObject()->GetComponentInParent<PlayerController>();
    // Only a player in the god-like state knocks the ball out. For any other player nothing
    // happens here and the ball flies on.
    if (player && player->IsGodLike()) Dead();
    return;
  }
  if (tag == Tags::kCanon) return;
  if (tag == Tags::kEnemy) {
    AGroundMonster* enemy = AGroundMonster::FromCollider(other);
    if (enemy == this || dynamic_cast<CanonBullet*>(enemy)) return;  // balls pass each other
    // A collider tagged as an enemy but with no monster behind it still ends the ball, without a
    // kill or a hard hit.
    if (enemy) enemy->DeadByBullet();
  } else {
    HardHit();
  }
  const eng::Vec3 p = transform()->position();
  End({p.x, p.y, 0.0f});
}

// Sound, shake and vibration all depend on the main camera seeing the ball, so impacts out of view
// go unnoticed.
void CanonBullet::HardHit() {
  eng::Camera* camera = eng::Camera::main();
  if (!camera || !camera->IsVisible(transform()->position())) return;
  AudioWrapper::Instance()->PlaySFX(SFX::BulletImpact);
  // The level's rig places the camera every frame, so the shake goes through it when there is one.
  if (eng::CameraRig* rig = eng::CameraSystem::ActiveRig()) {
    rig->Shake(kShakeSeconds, kShakeStrength);
  } else {
    eng::Tweens::ShakePosition(camera->transform(), kShakeSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness,
                               true);
  }
  VibrationHandler::Vibrate();
}

void CanonBullet::DeadByJumpOn(eng::Collider2D* /*player*/) { Dead(); }

// Unlike the base deaths, this one returns the ball to the pool instead of destroying it.
// `_isDead` keeps the reward to one payment per flight, until OnSpawn clears it.
void CanonBullet::Dead() {
  if (_isDead) return;
  _isDead = true;
  // This stops the straight flight in FixedUpdate, which would otherwise keep moving the transform
  // while the body falls.
  _state = State::Dead;
  PlayerController::OnKillEnemy.Invoke(transform()->position());
  AudioWrapper::Instance()->PlaySFX(SFX::KillEnemy);
  if (col) col->SetEnabled(false);
  if (_rigidbody) {
    _rigidbody->SetBodyType(eng::RigidbodyType2D::Dynamic);
    _rigidbody->SetGravityScale(Tuning::kKnockedOutGravityScale);
    _rigidbody->SetFreezeRotation(false);
    const int h = eng::Random::Range(-4, 4);
    _rigidbody->SetVelocity({static_cast<float>(h), Tuning::kKnockedOutRiseSpeed});
  }
  // A knocked-out ball goes back to its pool once it has fallen out of sight.
  eng::ObjectPool::Current().Despawn(gameObject(), disappearTimeWhenDead);
}

// Ends a flight without any reward. `at` is a copy, so the effect still appears at the impact
// point after the ball has been despawned.
void CanonBullet::End(eng::Vec3 at) {
  _state = State::Dead;
  eng::ObjectPool::Current().Despawn(gameObject());
  EffectSpawner::Spawn(EFX::FireballImpact, at);
}

}  // namespace Tavro
