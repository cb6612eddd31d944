// The scorpion's animation-state hooks: the claw and tail attack states fire one shot per visit past
// `percent` of the cycle, and the death state starts the sinking at 85 %.
#pragma once

#include "engine/anim/StateMachineBehaviour.h"

namespace Tavro {

class BossScorpion;

/// On the claw attack state: one claw shot per visit once the cycle fraction passes `percent`.
class ScorpionAttackSMB : public eng::StateMachineBehaviour {
 public:
  float percent = 0.0f;
  BossScorpion* _boss = nullptr;
  bool triggered = false;

  void OnStateEnter(eng::Animator* animator, const eng::AnimatorStateInfo& stateInfo, int layerIndex) override;
  void OnStateUpdate(eng::Animator* animator, const eng::AnimatorStateInfo& stateInfo, int layerIndex) override;
  void Load(const eng::StateHookFields& fields) override;

 protected:
  virtual void Fire();
};

/// On the tail attack state: the same, firing the tail shot.
class ScorpionAttackTailSMB : public ScorpionAttackSMB {
 protected:
  void Fire() override;
};

/// On the death state: past 85 % of the cycle, starts the sinking (once for the hook's life).
class ScorpionDeadSMB : public eng::StateMachineBehaviour {
 public:
  bool _triggered = false;

  void OnStateUpdate(eng::Animator* animator, const eng::AnimatorStateInfo& stateInfo, int layerIndex) override;
};

}  // namespace Tavro
