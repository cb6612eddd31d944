// RandomPreview: the idle-pose hook of the preview model: after a random 4 to 6 seconds in the idle
// state it asks for one of three poses through the integer parameter "preparing". PreviewPoseTimer is
// its clock, shared with UIPlayer, whose sprite model has no animator. Depends on engine/anim.
#pragma once

#include "engine/anim/StateMachineBehaviour.h"

namespace Tavro {

/// The idle wait and the drawn pose, apart from any animator. Main thread only.
struct PreviewPoseTimer {
  float min = 2.0f;
  float max = 4.0f;
  float offset = 2.0f;
  float randTime = 0.0f;
  float counter = 0.0f;
  bool allowUpdate = false;

  /// A new wait of uniform [min, max] + offset seconds.
  void Enter();
  /// Advances by `dt`; the pose (1..3) once the wait is over (then stops), else 0.
  int Update(float dt);
  void Exit() { allowUpdate = false; }
};

/// The state hook ("RandomPreview", fields min, max, _offset) on the idle state. Main thread only.
class RandomPreview : public eng::StateMachineBehaviour {
 public:
  static constexpr const char* kPreparing = "preparing";

  void Load(const eng::StateHookFields& fields) override;
  void OnStateEnter(eng::Animator* animator, const eng::AnimatorStateInfo& stateInfo, int layerIndex) override;
  void OnStateUpdate(eng::Animator* animator, const eng::AnimatorStateInfo& stateInfo, int layerIndex) override;
  void OnStateExit(eng::Animator* animator, const eng::AnimatorStateInfo& stateInfo, int layerIndex) override;

  PreviewPoseTimer timer;
};

}  // namespace Tavro
