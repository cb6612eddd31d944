// Biting plants: attack on a timer; a shot kills them and fades them out.
#include "game/enemies/Cactus.h"

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/controller/PlayerController.h"
#include "game/ui/feedback/AudioWrapper.h"

namespace Tavro {

void Cactus::Awake() {
  AGroundMonster::Awake();
  ro_AnimationAttackHash = eng::Animator::StringToHash("Attack");
  ro_AnimationDeadHash = eng::Animator::StringToHash("Dead");
}

void Cactus::Update() {
  switch (_state) {
    case State::Waiting:
      _coolDownTime += eng::Time::deltaTime();
      if (_coolDownTime > coolDownAttack) {
        _coolDownTime = 0.0f;
        ++_attacks;
        if (animator) animator->SetTrigger(ro_AnimationAttackHash);
      }
      break;
    case State::Dead:
      break;
  }
}

void Cactus::DeadByBullet() {
  // Its colliders go off at once; the state also keeps a second blow in the same step (a bumped
  // block and a fireball together) from paying twice.
  if (_state == State::Dead) return;
  _state = State::Dead;
  AudioWrapper::Instance()->PlaySFX(SFX::KillEnemy);
  PlayerController::OnKillEnemy.Invoke(transform()->position());
  if (_boxCollider) _boxCollider->SetEnabled(false);
  if (mouth) mouth->SetEnabled(false);
  _allowMove = false;
  if (animator) animator->SetTrigger(ro_AnimationDeadHash);
  StartCoroutine(CoFade());
}

void Cactus::FadeTargets(std::vector<eng::SpriteRenderer*>& out) const {
  if (render1) out.push_back(render1.get());
}

void EatingPlant::FadeTargets(std::vector<eng::SpriteRenderer*>& out) const {
  Cactus::FadeTargets(out);
  if (render2) out.push_back(render2.get());
}

eng::Routine Cactus::CoFade() {
  co_await eng::Seconds{kFadeDelay};
  std::vector<eng::SpriteRenderer*> targets;
  FadeTargets(targets);
  std::vector<eng::Ref<eng::SpriteRenderer>> refs(targets.begin(), targets.end());
  for (int k = 0; k < kFadeFrames; ++k) {
    const float alpha = static_cast<float>(kFadeFrames - 1 - k) / static_cast<float>(kFadeFrames);
    for (auto& r : refs)
      if (r) r->color.a = alpha;
    co_await eng::NextFrame{};
  }
  gameObject()->SetActive(false);
}

}  // namespace Tavro
