// AnimatorSystem: the per-frame advance of animators.
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace eng {

// Keeps the registered animators in a list and advances them by index once per frame. While that
// pass runs, Unregister only empties a slot and Register only appends, so hooks can enable or
// disable animators without shifting the positions being walked. The emptied slots are erased once
// the pass ends.
AnimatorSystem& AnimatorSystem::Current() { return *World::Current().GetOrAddSystem<AnimatorSystem>(); }

void AnimatorSystem::Register(Animator* animator) {
  for (const auto& a : _animators)
    if (a.get() == animator) return;
  _animators.emplace_back(animator);
}

void AnimatorSystem::Unregister(Animator* animator) {
  for (auto& a : _animators)
    if (a.get() == animator) a.reset();
  if (!_running) std::erase_if(_animators, [](const Ref<Animator>& a) { return a.get() == nullptr; });
}

std::size_t AnimatorSystem::RegisteredCount() const {
  return static_cast<std::size_t>(
      std::count_if(_animators.begin(), _animators.end(), [](const Ref<Animator>& a) { return a.get() != nullptr; }));
}

void AnimatorSystem::OnAfterUpdate() {
  _running = true;
  const float scaled = Time::deltaTime();
  const float unscaled = Time::unscaledDeltaTime();
  // Animators enabled by a hook during this pass start with the next frame.
  const std::size_t count = _animators.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Read by index each time round, because a Register call made from a hook can reallocate the
    // vector and would invalidate an iterator or reference held across Advance.
    Animator* a = _animators[i].get();
    if (!a || !a->isActiveAndEnabled()) continue;
    a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
  }
  _running = false;
  std::erase_if(_animators, [](const Ref<Animator>& a) { return a.get() == nullptr; });
}

}  // namespace eng
