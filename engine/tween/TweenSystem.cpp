// TweenSystem: per-phase update, lookups by id and target, and removal of killed tweens.
#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/tween/detail/TweenCore.h"

namespace eng {

// The system belongs to the current world and is created on first use, so a different world has
// its own list of tweens.
TweenSystem& TweenSystem::Current() { return *World::Current().GetOrAddSystem<TweenSystem>(); }

void TweenSystem::OnAfterUpdate() { Run(UpdateType::Normal, Time::deltaTime(), Time::unscaledDeltaTime()); }

void TweenSystem::OnAfterLateUpdate() { Run(UpdateType::Late, Time::deltaTime(), Time::unscaledDeltaTime()); }

// Appending at the end is what lets Run exclude newcomers by remembering the old size.
void TweenSystem::Add(std::shared_ptr<detail::TweenCore> core) { _tweens.push_back(std::move(core)); }

// `_running` counts nested passes, so that a Run started from a callback does not erase entries
// while an outer loop is still indexing them.
void TweenSystem::Run(UpdateType phase, float scaledDelta, float realDelta) {
  ++_running;
  // Tweens added by callbacks during this pass wait for the next frame.
  const std::size_t count = _tweens.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Copied, not referenced: a callback may add a tween and reallocate the vector during Update.
    std::shared_ptr<detail::TweenCore> core = _tweens[i];
    // Tested at each step, so a tween killed or nested by an earlier callback in this pass is
    // skipped.
    if (core->killed || core->nested || core->updateType != phase) continue;
    core->Update(core->realTime ? realDelta : scaledDelta);
  }
  --_running;
  // Nested tweens leave the list too, as their sequence holds them. Paused ones, and finished ones
  // that were not killed, stay.
  if (_running == 0) std::erase_if(_tweens, [](const auto& c) { return c->killed || c->nested; });
}

// Returns a snapshot of strong references, so callers can run callbacks that add or kill tweens
// without disturbing the iteration.
template <class Pred>
std::vector<std::shared_ptr<detail::TweenCore>> TweenSystem::Matching(Pred pred) const {
  std::vector<std::shared_ptr<detail::TweenCore>> out;
  for (const auto& c : _tweens)
    if (!c->killed && !c->nested && pred(*c)) out.push_back(c);
  return out;
}

int TweenSystem::Kill(const TweenId& id, bool complete) {
  // An empty id matches nothing, rather than every tween that was given no id.
  if (id.empty()) return 0;
  int n = 0;
  for (auto& c : Matching([&](const detail::TweenCore& t) { return t.id == id; })) {
    // A callback of a tween killed earlier in this loop may already have killed this one; it is
    // then not counted.
    if (c->killed) continue;
    c->Kill(complete);
    ++n;
  }
  return n;
}

int TweenSystem::KillTarget(const Object* target, bool complete) {
  if (!target) return 0;
  int n = 0;
  for (auto& c : Matching([&](const detail::TweenCore& t) { return t.targetAddress == target; })) {
    if (c->killed) continue;
    c->Kill(complete);
    ++n;
  }
  return n;
}

int TweenSystem::KillAll(bool complete) {
  int n = 0;
  for (auto& c : Matching([](const detail::TweenCore&) { return true; })) {
    if (c->killed) continue;
    c->Kill(complete);
    ++n;
  }
  return n;
}

int TweenSystem::Complete(const TweenId& id) {
  if (id.empty()) return 0;
  int n = 0;
  // Endless tweens are left out because they have no end to jump to.
  for (auto& c : Matching([&](const detail::TweenCore& t) { return t.id == id && t.loops >= 0; })) {
    // Finished tweens kept by auto-kill off are passed over, so their completion does not fire
    // again.
    if (c->killed || c->complete) continue;
    c->Complete();
    ++n;
  }
  return n;
}

int TweenSystem::CompleteTarget(const Object* target) {
  if (!target) return 0;
  int n = 0;
  for (auto& c : Matching([&](const detail::TweenCore& t) { return t.targetAddress == target && t.loops >= 0; })) {
    if (c->killed || c->complete) continue;
    c->Complete();
    ++n;
  }
  return n;
}

bool TweenSystem::IsTweening(const TweenId& id, bool playingOnly) const {
  if (id.empty()) return false;
  return std::any_of(_tweens.begin(), _tweens.end(), [&](const auto& c) {
    return !c->killed && !c->nested && c->id == id && (!playingOnly || (c->playing && !c->complete));
  });
}

bool TweenSystem::IsTweeningTarget(const Object* target, bool playingOnly) const {
  if (!target) return false;
  return std::any_of(_tweens.begin(), _tweens.end(), [&](const auto& c) {
    // The address alone is not enough: after the target is destroyed, a new object may occupy the
    // same memory.
    return !c->killed && !c->nested && c->targetAddress == target && !c->TargetLost() &&
           (!playingOnly || (c->playing && !c->complete));
  });
}

// Counts on demand because killed entries can remain until a pass ends. Paused and finished but
// unkilled tweens are included.
std::size_t TweenSystem::ActiveCount() const {
  return static_cast<std::size_t>(
      std::count_if(_tweens.begin(), _tweens.end(), [](const auto& c) { return !c->killed && !c->nested; }));
}

}  // namespace eng
