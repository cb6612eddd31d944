// The tortoise's withdraw hook: hides the legs once per visit past `percent` of the cycle.
#include "game/enemies/TurtleDeadSmb.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/GameObject.h"
#include "game/enemies/Tortoise.h"

namespace Tavro {

void TurtleDeadSmb::OnStateEnter(eng::Animator* animator, const eng::AnimatorStateInfo&, int) {
  snail = animator ? animator->GetComponentInParent<Tortoise>(true) : nullptr;
  triggered = false;
}

void TurtleDeadSmb::OnStateUpdate(eng::Animator*, const eng::AnimatorStateInfo& stateInfo, int) {
  const float f = stateInfo.normalizedTime - std::floor(stateInfo.normalizedTime);
  if (percent < f && !triggered) {
    triggered = true;
    if (snail) snail->DisableLeg();
  }
}

void TurtleDeadSmb::Load(const eng::StateHookFields& fields) { percent = fields.Float("percent", 0.0f); }

}  // namespace Tavro
