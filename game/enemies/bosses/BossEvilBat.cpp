// The bat boss: chase, hover and volley inside the arena, flee after each hit, fall on the last.
#include "game/enemies/bosses/BossEvilBat.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/res/ObjectPool.h"
#include "game/Tuning.h"
#include "game/controller/PlayerController.h"
#include "game/enemies/bosses/BossBullet.h"
#include "game/enemies/bosses/BossWiring.h"
#include "game/enemies/bosses/BossZone.h"
#include "game/ui/feedback/AudioWrapper.h"
#include "game/ui/feedback/EffectSpawner.h"
#include "game/ui/hud/BossHealthBar.h"

namespace Tavro {

namespace {
// The wind-up flash before a hovering volley: a hot white-yellow, drawn only.
constexpr eng::Color kBatWindUpTint{1.0f, 0.95f, 0.45f, 1.0f};
}  // namespace

// Returns the first gap in a fixed order. The arena must be tested before its flee points, because
// that later test dereferences it; only the first flee point has to be set here.
const char* BossEvilBat::MissingWiring() const {
  const char* missing = nullptr;
  if (!bossZone)
    missing = "bossZone";
  else if (!bossHealthBar)
    missing = "bossHealthBar";
  else if (!bossFireBall)
    missing = "bossFireBall";
  else if (!shootDir)
    missing = "shootDir";
  else if (bossZone->randomPoint.empty() || !bossZone->randomPoint.front())
    missing = "bossZone.randomPoint";
  else if (health < 1)
    missing = "health";
  return missing;
}

std::optional<eng::Component::MissingSetting> BossEvilBat::CheckRequiredSettings() const {
  return BossMissingSetting(MissingWiring());
}

void BossEvilBat::Awake() {
  AGroundMonster::Awake();
  _wired = ReportBossWiring(*this);
  // An unwired bat is held still by `_allowMove`, and Dead ignores its hits through `_wired`, so
  // neither path reaches the null references.
  if (!_wired) {
    _allowMove = false;
    return;
  }
  // The arena becomes the bat's sibling, so it is not carried along when the bat moves.
  bossZone->transform()->SetParent(transform()->parent(), true);
  rightEuler = {0.0f, 30.0f, -5.0f};
  leftEuler = {0.0f, 150.0f, -5.0f};
  white = {1.0f, 1.0f, 1.0f, 1.0f};
  red = {1.0f, 0.6117647f, 0.6117647f, 1.0f};
  bossHealthBar->Setup(health);
  _meshRenderer = gameObject()->GetComponentsInChildren<eng::SpriteRenderer>(true);
  _tint = _baseTint = white;
  SetMoveAnimation(10.0f);
}

eng::Transform* BossEvilBat::Model() const { return animator ? animator->transform() : transform(); }

void BossEvilBat::TurnTowards(eng::Vec3 euler, float share) {
  eng::Transform* model = Model();
  model->SetRotation(eng::Quat::Lerp(model->rotation(), eng::Quat::Euler(euler), share));
}

void BossEvilBat::SetTint(eng::Color c) {
  _tint = c;
  for (auto* sprite : _meshRenderer)
    if (sprite) sprite->color = c;
}

void BossEvilBat::FixedUpdate() {
  if (!_allowMove) return;
  const float step = eng::Time::fixedDeltaTime();
  eng::GameObject* player = nullptr;
  const bool present = bossZone && bossZone->TryGetPlayer(player);
  _target = eng::Ref<eng::GameObject>(player);
  bool windUp = false;

  // The cycle clock advances only with the player in the arena and no flee running; otherwise it
  // pauses and later resumes from the same point.
  if (present && _hitTime < 0.0f) {
    _countTime += step;
    // With 5 s of chasing and 2 s of hovering the cycle is 7 s: a clock of 12.5 gives 5.5, which
    // is hovering.
    const float t = std::fmod(_countTime, tracingTime + idleTime);
    if (t < tracingTime) {
      _state = BatState::Chasing;
      // The goal is one unit above the player's position.
      const eng::Vec3 goal = player->transform()->position() + eng::Vec3{0.0f, 1.0f, 0.0f};
      transform()->SetPosition(eng::Vec3::MoveTowards(transform()->position(), goal, movementSpeed * step));
      TurnTowards(transform()->position().x > player->transform()->position().x ? leftEuler : rightEuler, 0.08f);
    } else {
      _state = BatState::Hovering;
      const float phase = std::fmod(_countTime, shootCooldown);
      // One volley as the cycle clock nears each whole cooldown. The period's index guards against a
      // second volley in the next step when rounding leaves the clock just short of the whole.
      const long period = static_cast<long>(std::floor((_countTime + 1.1f * step) / shootCooldown));
      // With a 0.02 s step and a 1 s cooldown, a clock of 5.98 has phase 0.98, above 0.978, and
      // fires as period 6. If rounding makes the next clock 5.9999, its phase passes too, but the
      // period is still 6 and no second volley leaves.
      if (phase > shootCooldown - 1.1f * step && period != _lastVolleyPeriod) {
        _lastVolleyPeriod = period;
        Shoot();
      }
      // The coming volley shows first: the bat glows for the last kWindUp seconds before it.
      windUp = phase > shootCooldown - kWindUp;
    }
  } else if (_hitTime < 0.0f) {
    _state = BatState::Waiting;
  }

  // The clock keeps falling below zero after a flee; negative values mean the bat can chase and be
  // hit again.
  _hitTime -= step;
  // A volley at each whole second after the hit (1, 2 and 3 s): counted, so that rounding of the
  // flee clock neither doubles one nor loses the one due as the flee ends.
  if (_fleeVolleys < kFleeVolleys) {
    // The half step absorbs rounding: at a `_hitTime` of 2.0 one second has passed and the first
    // volley is due. The count starts at kFleeVolleys, so nothing fires here before the first hit
    // resets it.
    const int due = static_cast<int>(std::floor(kFleeTime - _hitTime + 0.5f * step));
    if (due > _fleeVolleys) {
      _fleeVolleys = due;
      Shoot();
    }
  }
  if (_hitTime > 0.0f) {
    _state = BatState::Fleeing;
    // Fleeing runs at twice the chase speed, 6 units/s by default, and stops on the flee point if
    // it gets there early.
    transform()->SetPosition(eng::Vec3::MoveTowards(transform()->position(), runPoint, 2.0f * movementSpeed * step));
    // The flash goes from white to red and back every 0.4 s.
    _baseTint = eng::Color::Lerp(white, red, eng::Mathf::PingPong(static_cast<float>(eng::Time::time()) * 5.0f, 1.0f));
  } else if (_hitTime > -2.0f) {
    _baseTint = eng::Color::Lerp(_baseTint, white, 0.1f);
  }
  // The wind-up colour is only drawn over `_baseTint`, never stored in it, so the fade is not
  // disturbed.
  SetTint(windUp ? kBatWindUpTint : _baseTint);
}

// Called from both the hover and the flee branches of FixedUpdate; a bat with no health left does
// not fire.
void BossEvilBat::Shoot() {
  if (health <= 0 || !shootDir || !bossFireBall) return;
  eng::Vec3 d = shootDir->transform()->forward();
  // Dropping z keeps the fireballs in the plane of play. The vector is not rescaled, so a muzzle
  // tilted out of that plane gives slower balls.
  d.z = 0.0f;
  const eng::Vec3 muzzle = shootDir->transform()->position();
  const float angles[] = {30.0f, 0.0f, -30.0f};
  BossBullet* bullets[3] = {};
  for (int i = 0; i < 3; ++i) {
    eng::GameObject* ball = eng::ObjectPool::Current().Spawn(bossFireBall.get(), muzzle, eng::Quat::Identity());
    bullets[i] = ball ? ball->GetComponent<BossBullet>() : nullptr;
    if (!bullets[i]) return;
  }
  for (int i = 0; i < 3; ++i) bullets[i]->Throw(5.0f * (eng::Quat::AngleAxis(angles[i], {0.0f, 0.0f, 1.0f}) * d));
}

void BossEvilBat::DeadByJumpOn(eng::Collider2D* /*player*/) { Dead(); }

void BossEvilBat::DeadByBullet() { Dead(); }

void BossEvilBat::Dead() {
  // A hit counts only while the flee clock is below zero, so one contact cannot take several hits
  // in a row. With 10 health, nine hits make the bat flee and the tenth kills it.
  if (_hitTime >= 0.0f || _isDead || !_wired || health <= 0) return;
  if (health > 1) {
    --health;
    bossHealthBar->UpdateUI(health);
    const eng::Vec3 raised = transform()->position() + eng::Vec3{0.0f, Tuning::kKillEffectHeight, 0.0f};
    PlayerController::OnKillEnemy.Invoke(raised);
    EffectSpawner::Spawn(EFX::JumpOnEnemyHead, raised);
    _hitTime = kFleeTime;
    // Resetting the count lets FixedUpdate fire this flee's volleys.
    _fleeVolleys = 0;
    _state = BatState::Fleeing;
    runPoint = bossZone->GetRandomPoint();
    return;
  }
  health = 0;
  _isDead = true;
  _state = BatState::Dead;
  bossHealthBar->UpdateUI(0);
  PlayerController::OnKillBoss.Invoke(transform()->position(), bossScore);
  AudioWrapper::Instance()->PlaySFX(SFX::KillEnemy);
  bossHealthBar->gameObject()->SetActive(false);
  // With its collider off and its body dynamic, the dead bat is thrown upwards and then falls
  // under gravity.
  if (_boxCollider) _boxCollider->SetEnabled(false);
  if (_rigidbody) {
    _rigidbody->SetBodyType(eng::RigidbodyType2D::Dynamic);
    _rigidbody->SetGravityScale(2.0f);
  }
  // FixedUpdate returns at once from here on, so it no longer sets the position and the physics
  // body alone moves the bat.
  _allowMove = false;
  if (animator) animator->SetEnabled(false);
  // The negative y scale turns the bat upside down.
  transform()->SetLocalScale({2.0f, -2.0f, 2.0f});
  const int h = eng::Random::Range(-1, 1);
  if (_rigidbody) _rigidbody->SetVelocity({static_cast<float>(h), 10.0f});
  StartCoroutine(CoDisable());
  // Raised last, so listeners already see the Dead state and zero health.
  OnBossDead.Invoke();
}

}  // namespace Tavro
