// The scorpion's attack and death hooks.
#include "game/enemies/bosses/ScorpionHooks.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/GameObject.h"
#include "game/enemies/bosses/BossScorpion.h"

namespace Tavro {

namespace {
// Ties the scorpion's shots and its sinking to how far an animation cycle has run. Updates compare
// the cycle fraction with a threshold, and a flag holds back repeats: attack hooks clear theirs on
// state entry, the death hook does not. Subtracting the floor drops whole cycles, so 2.4 gives
// 0.4.
float ScorpionCycleFraction(const eng::AnimatorStateInfo& info) {
  return info.normalizedTime - std::floor(info.normalizedTime);
}
}  // namespace

void ScorpionAttackSMB::OnStateEnter(eng::Animator* animator, const eng::AnimatorStateInfo&, int) {
  if (!_boss && animator) _boss = animator->GetComponentInParent<BossScorpion>(true);
  triggered = false;
}

void ScorpionAttackSMB::OnStateUpdate(eng::Animator*, const eng::AnimatorStateInfo& stateInfo, int) {
  // Strictly greater: with percent 0, a fraction of exactly 0 does not fire yet.
  if (percent < ScorpionCycleFraction(stateInfo) && !triggered) {
    triggered = true;
    Fire();
  }
}

void ScorpionAttackSMB::Load(const eng::StateHookFields& fields) { percent = fields.Float("percent", 0.0f); }

void ScorpionAttackSMB::Fire() {
  if (_boss) _boss->Shoot();
}

void ScorpionAttackTailSMB::Fire() {
  if (_boss) _boss->ShootByTail();
}

void ScorpionDeadSMB::OnStateUpdate(eng::Animator* animator, const eng::AnimatorStateInfo& stateInfo, int) {
  if (ScorpionCycleFraction(stateInfo) > 0.85f && !_triggered) {
    if (BossScorpion* boss = animator ? animator->GetComponentInParent<BossScorpion>(true) : nullptr)
      boss->DropOutWhenDead();
    // Set even when no boss was found, so the lookup is not repeated on later updates.
    _triggered = true;
  }
}

}  // namespace Tavro
