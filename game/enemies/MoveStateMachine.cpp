// The snail's crawl hook: the snail moves only after `percent` of each crawl cycle.
#include "game/enemies/MoveStateMachine.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/GameObject.h"
#include "game/enemies/Snail.h"

namespace Tavro {

void MoveStateMachine::OnStateEnter(eng::Animator* animator, const eng::AnimatorStateInfo&, int) {
  snail = animator ? animator->GetComponentInParent<Snail>(true) : nullptr;
}

void MoveStateMachine::OnStateUpdate(eng::Animator*, const eng::AnimatorStateInfo& stateInfo, int) {
  const float f = stateInfo.normalizedTime - std::floor(stateInfo.normalizedTime);
  if (percent < f && snail) snail->UpdateMove();
}

void MoveStateMachine::Load(const eng::StateHookFields& fields) { percent = fields.Float("percent", 0.0f); }

}  // namespace Tavro
