// MoveStateMachine: animation-state hook on the snail's crawl state that moves the snail only in
// the later part of each crawl cycle.
#pragma once

#include "engine/anim/StateMachineBehaviour.h"

namespace Tavro {

class Snail;

/// Calls `Snail::UpdateMove` on every animator update whose cycle fraction is above `percent`.
class MoveStateMachine : public eng::StateMachineBehaviour {
 public:
  /// Fraction of each cycle before which the snail stands still (0..1).
  float percent = 0.0f;
  /// The snail found on state entry among the animated object's parents.
  Snail* snail = nullptr;

  void OnStateEnter(eng::Animator* animator, const eng::AnimatorStateInfo& stateInfo, int layerIndex) override;
  void OnStateUpdate(eng::Animator* animator, const eng::AnimatorStateInfo& stateInfo, int layerIndex) override;
  void Load(const eng::StateHookFields& fields) override;
};

}  // namespace Tavro
