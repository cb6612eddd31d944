// The preview model's idle pose.
#include "game/ui/menus/RandomPreview.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace Tavro {

// With the default fields, a draw of 3 gives a wait of 5 seconds.
void PreviewPoseTimer::Enter() {
  counter = 0.0f;
  randTime = eng::Random::Range(min, max) + offset;
  allowUpdate = true;
}

int PreviewPoseTimer::Update(float dt) {
  if (!allowUpdate) return 0;
  counter += dt;
  if (counter < randTime) return 0;
  // Disarmed first, so one Enter yields at most one pose. The upper bound 4 is excluded, and 0
  // stays free to mean no pose.
  allowUpdate = false;
  return eng::Random::Range(1, 4);
}

void RandomPreview::Load(const eng::StateHookFields& fields) {
  timer.min = fields.Float("min", timer.min);
  timer.max = fields.Float("max", timer.max);
  timer.offset = fields.Float("_offset", timer.offset);
}

void RandomPreview::OnStateEnter(eng::Animator* animator, const eng::AnimatorStateInfo&, int) {
  timer.Enter();
  // Back to 0, so the pose asked for last time does not stand in the parameter during the new
  // wait.
  if (animator) animator->SetInteger(kPreparing, 0);
}

void RandomPreview::OnStateUpdate(eng::Animator* animator, const eng::AnimatorStateInfo&, int) {
  const int pose = timer.Update(eng::Time::deltaTime());
  if (pose > 0 && animator) animator->SetInteger(kPreparing, pose);
}

void RandomPreview::OnStateExit(eng::Animator*, const eng::AnimatorStateInfo&, int) { timer.Exit(); }

}  // namespace Tavro
