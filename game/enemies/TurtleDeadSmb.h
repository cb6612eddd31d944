// TurtleDeadSmb: animation-state hook on the tortoise's shell state that hides the legs part-way
// through the withdraw animation.
#pragma once

#include "engine/anim/StateMachineBehaviour.h"

namespace Tavro {

class Tortoise;

/// Hides the tortoise's legs once per visit when the cycle fraction passes `percent`.
class TurtleDeadSmb : public eng::StateMachineBehaviour {
 public:
  float percent = 0.0f;
  Tortoise* snail = nullptr;
  bool triggered = false;

  void OnStateEnter(eng::Animator* animator, const eng::AnimatorStateInfo& stateInfo, int layerIndex) override;
  void OnStateUpdate(eng::Animator* animator, const eng::AnimatorStateInfo& stateInfo, int layerIndex) override;
  void Load(const eng::StateHookFields& fields) override;
};

}  // namespace Tavro
