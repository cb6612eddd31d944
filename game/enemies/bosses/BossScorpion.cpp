// The scorpion boss: stalk, flee and attack after each hit, recover, and sink after the last.
#include "game/enemies/bosses/BossScorpion.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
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
// The wind-up glow from an attack's trigger to its shot: drawn only.
constexpr eng::Color kScorpionWindUpTint{1.0f, 0.95f, 0.45f, 1.0f};
}  // namespace

// Returns the first gap in a fixed order; the arena is tested before its flee points because that
// test dereferences it.
const char* BossScorpion::MissingWiring() const {
  const char* missing = nullptr;
  if (!bossZone)
    missing = "bossZone";
  else if (!bossHealthBar)
    missing = "bossHealthBar";
  else if (!bossFireBall)
    missing = "bossFireBall";
  else if (!shootDir)
    missing = "shootDir";
  else if (!shootDirTail)
    missing = "shootDirTail";
  else if (!player)
    missing = "player";
  else if (bossZone->randomPoint.empty() || !bossZone->randomPoint.front())
    missing = "bossZone.randomPoint";
  else if (health < 1)
    missing = "health";
  return missing;
}

std::optional<eng::Component::MissingSetting> BossScorpion::CheckRequiredSettings() const {
  return BossMissingSetting(MissingWiring());
}

void BossScorpion::Awake() {
  AGroundMonster::Awake();
  animationAttackHash = eng::Animator::StringToHash("Attack");
  _animationDeadHash = eng::Animator::StringToHash("Dead");
  _wired = ReportBossWiring(*this);
  // Dead checks `_wired` and FixedUpdate checks `_allowMove`, so an unwired scorpion never uses
  // the references that are missing.
  if (!_wired) {
    _allowMove = false;
    return;
  }
  bossZone->transform()->SetParent(transform()->parent(), true);
  rightEuler = {0.0f, 90.0f, 0.0f};
  leftEuler = {0.0f, 270.0f, 0.0f};
  white = {1.0f, 1.0f, 1.0f, 1.0f};
  red = {1.0f, 0.6117647f, 0.6117647f, 1.0f};
  // Starting below −4 lets the scorpion stalk and take a hit at once, without a recovery first.
  _hitTime = -6.0f;
  _allowMove = true;
  bossHealthBar->Setup(health);
  _meshRenderer = gameObject()->GetComponentsInChildren<eng::SpriteRenderer>(true);
  SetTint(white);
  SetMoveAnimation(10.0f);
}

eng::Transform* BossScorpion::Model() const {
  if (model) return model->transform();
  return animator ? animator->transform() : transform();
}

void BossScorpion::TurnTowards(eng::Vec3 euler, float share) {
  eng::Transform* turned = Model();
  turned->SetRotation(eng::Quat::Slerp(turned->rotation(), eng::Quat::Euler(euler), share));
  // Sprites are mirrored only when a separate `model` is wired; without one the turn goes to the
  // animator's object or the boss itself.
  if (!model) return;
  // A turned sprite would be drawn edge-on: the sprites mirror by the facing instead.
  const bool left = turned->forward().x < 0.0f;
  for (auto* sprite : _meshRenderer)
    if (sprite) sprite->flipX = left;
}

// During a wind-up the sprites glow while `_tint` still records the underlying colour, which Fire
// uses to restore them.
void BossScorpion::SetTint(eng::Color c) {
  _tint = c;
  for (auto* sprite : _meshRenderer)
    if (sprite) sprite->color = _windUp ? kScorpionWindUpTint : c;
}

// Only the sign of `dir` matters, and zero counts as left. The walk changes x alone.
void BossScorpion::Move(float dir, float speed) {
  const float sign = dir > 0.0f ? 1.0f : -1.0f;
  TurnTowards(dir > 0.0f ? rightEuler : leftEuler, 0.1f);
  _moveDirection.x = sign;
  eng::Vec3 p = transform()->position();
  p.x += sign * speed * eng::Time::fixedDeltaTime();
  transform()->SetPosition(p);
}

// The window is 0.2 units wide. Fleeing at the default 9 units/s covers 0.18 units in a 0.02 s
// step, so the scorpion cannot jump over it; a longer stride could step back and forth across the
// point.
bool BossScorpion::IsCloseWithRunPoint() const { return std::fabs(transform()->position().x - runPoint.x) < 0.1f; }

void BossScorpion::FixedUpdate() {
  const float step = eng::Time::fixedDeltaTime();
  // The clock runs even while movement is off, because it is lowered before the `_allowMove` test.
  _hitTime -= step;
  if (!_allowMove) return;
  const eng::Color flash =
      eng::Color::Lerp(white, red, eng::Mathf::PingPong(static_cast<float>(eng::Time::time()) * 5.0f, 1.0f));
  // The hit clock picks the behaviour: above 0 flee or attack, from 0 down to −4 recover in place,
  // at −4 or below stalk.
  if (_hitTime > 0.0f) {
    if (!IsCloseWithRunPoint()) {
      _state = ScorpionState::Fleeing;
      SetTint(flash);
      Move(runPoint.x - transform()->position().x, 3.0f * movementSpeed);
      SetMoveAnimation(1.0f);
    } else {
      _state = ScorpionState::Attacking;
      SetTint(flash);
      eng::Vec3 d = player->transform()->position() - transform()->position();
      const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
      // A near-zero distance gives a zero vector instead of a division by almost nothing; its dot
      // product is 0, so no attack starts.
      d = length < 1e-5f ? eng::Vec3{0.0f, 0.0f, 0.0f} : d * (1.0f / length);
      TurnTowards(d.x > 0.0f ? rightEuler : leftEuler, 0.1f);
      const eng::Vec3 f = shootDir->transform()->forward();
      // A dot product above 0.9 means the claw muzzle points within about 26° of the player, so
      // the attack waits for the turn to get that far.
      if (d.x * f.x + d.y * f.y + d.z * f.z > 0.9f) {
        if (animator) animator->SetTrigger(animationAttackHash);
        _windUp = true;  // glows until the attack's shot
        ++_attacks;
        // Each trigger uses up a second of the flee, so the 3 s set by a hit allow at most three
        // attacks and recovery comes sooner.
        _hitTime -= 1.0f;
      }
      SetMoveAnimation(0.0f);
    }
  } else if (_hitTime > -4.0f) {
    _state = ScorpionState::Recovering;
    // Fades from whatever flash colour was last set, by a tenth of the remaining difference each
    // step.
    SetTint(eng::Color::Lerp(_tint, white, 0.1f));
    SetMoveAnimation(0.0f);
  } else {
    _state = ScorpionState::Stalking;
    // The arena only decides whether to walk; the position comes from the wired `player`.
    if (bossZone->HasPlayer()) {
      Move(player->transform()->position().x - transform()->position().x, movementSpeed);
      SetMoveAnimation(1.0f);
    }
  }
}

void BossScorpion::Fire(eng::GameObject* muzzle) {
  // Cleared before the early returns, so the glow ends even when no fireball leaves.
  _windUp = false;
  SetTint(_tint);
  if (health <= 0 || !muzzle || !bossFireBall) return;
  eng::Vec3 d = muzzle->transform()->forward();
  d.z = 0.0f;
  eng::GameObject* ball =
      eng::ObjectPool::Current().Spawn(bossFireBall.get(), muzzle->transform()->position(), eng::Quat::Identity());
  if (auto* bullet = ball ? ball->GetComponent<BossBullet>() : nullptr) bullet->Throw(5.0f * d);
}

void BossScorpion::Shoot() { Fire(shootDir.get()); }

void BossScorpion::ShootByTail() { Fire(shootDirTail.get()); }

void BossScorpion::DeadByJumpOn(eng::Collider2D* /*player*/) { Dead(); }

void BossScorpion::DeadByBullet() { Dead(); }

void BossScorpion::Dead() {
  // A hit counts only with the clock strictly below −4. From 3 that takes about 7 s, or about 4 s
  // if three attacks each took one off.
  if (!_wired || _isDead || health <= 0 || _hitTime >= -4.0f) return;
  if (health > 1) {
    --health;
    bossHealthBar->UpdateUI(health);
    const eng::Vec3 raised = transform()->position() + eng::Vec3{0.0f, Tuning::kKillEffectHeight, 0.0f};
    PlayerController::OnKillEnemy.Invoke(raised);
    EffectSpawner::Spawn(EFX::JumpOnEnemyHead, raised);
    _hitTime = 3.0f;
    _state = ScorpionState::Fleeing;
    // Picks a point on the scorpion's own side of the player, so it need not run through the
    // player to reach it.
    runPoint = bossZone->GetRunPoint(player->transform()->position(), transform()->position());
    return;
  }
  health = 0;
  _isDead = true;
  _state = ScorpionState::Dead;
  // Must come before the final SetTint, which would otherwise draw the glow instead of white.
  _windUp = false;
  bossHealthBar->UpdateUI(0);
  bossHealthBar->gameObject()->SetActive(false);
  PlayerController::OnKillBoss.Invoke(transform()->position(), bossScore);
  AudioWrapper::Instance()->PlaySFX(SFX::KillEnemy);
  if (animator) animator->SetTrigger(_animationDeadHash);
  if (_boxCollider) _boxCollider->SetEnabled(false);
  // Stops FixedUpdate from walking or turning the body, leaving the position to the sinking
  // routine.
  _allowMove = false;
  SetTint(white);
  OnBossDead.Invoke();
}

void BossScorpion::DropOutWhenDead() {
  // A second routine would move the body at the same time as the first, so repeated calls are
  // dropped.
  if (_sinking) return;
  _sinking = true;
  StartCoroutine(CoDropOut());
}

// The position is read once and then kept in `p`, so other changes to it are overwritten while
// this runs. It advances per frame, so its duration follows the frame rate.
eng::Routine BossScorpion::CoDropOut() {
  eng::Vec3 p = transform()->position();
  // About 50 frames of 0.02 move the body 1 unit along z.
  for (float i = 0.0f; i < 2.0f; i += 0.04f) {
    p.z += 0.02f;
    transform()->SetPosition(p);
    co_await eng::NextFrame{};
  }
  for (float i = 0.0f; i < 10.0f; i += 0.04f) {
    // The tilt grows with `i` to nearly −45° about y and −60° about z, then holds.
    if (i < 1.5f) {
      p.z += 0.02f;
      transform()->SetPosition(p);
      transform()->SetRotation(eng::Quat::Euler(0.0f, -30.0f * i, -40.0f * i));
    }
    // Sinking overlaps the end of the tilt: it begins after `i` passes 1 and lowers the body 0.04
    // units a frame.
    if (i > 1.0f) {
      p.y -= 0.04f;
      transform()->SetPosition(p);
    }
    co_await eng::NextFrame{};
  }
}

}  // namespace Tavro
