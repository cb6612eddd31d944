// Tween and Sequence handles: option setters and controls forwarding to the shared tween state.
#include "engine/tween/Tween.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/tween/detail/TweenCore.h"

namespace eng {
namespace {

using detail::TweenCore;

// Controls on a tween that lives inside a sequence would tear the time line apart.
bool RefuseNested(const std::shared_ptr<TweenCore>& core, const char* what) {
  // Returns true when the caller must skip its action. Dereferences `core` unchecked, so callers
  // test the handle first, in the same condition.
  if (!core->nested) return false;
  Debug::LogWarning(std::string("Tween: ") + what + " ignored on a tween nested in a sequence");
  return true;
}

}  // namespace

// Every option and control goes through here. The returned shared_ptr keeps the state alive for
// the whole call, even if a callback kills the tween meanwhile. The `killed` test is needed
// because a killed core can stay in the TweenSystem list until its next clean-up.
template <class Self>
std::shared_ptr<detail::TweenCore> TweenOptions<Self>::Live() const {
  auto core = _core.lock();
  return core && !core->killed ? core : nullptr;
}

template <class Self>
bool TweenOptions<Self>::IsActive() const {
  return Live() != nullptr;
}

template <class Self>
bool TweenOptions<Self>::IsPlaying() const {
  auto c = Live();
  return c && c->playing && !c->complete;
}

template <class Self>
bool TweenOptions<Self>::IsComplete() const {
  auto c = Live();
  return c && c->complete;
}

template <class Self>
float TweenOptions<Self>::Duration() const {
  auto c = Live();
  return c ? c->duration : 0.0f;
}

template <class Self>
float TweenOptions<Self>::Elapsed() const {
  auto c = Live();
  return c ? static_cast<float>(c->elapsed) : 0.0f;
}

template <class Self>
int TweenOptions<Self>::CompletedLoops() const {
  auto c = Live();
  return c ? c->completedLoops : 0;
}

template <class Self>
Self& TweenOptions<Self>::SetEase(Ease ease) {
  if (auto c = Live()) {
    c->ease = ease;
    // Drops a curve function set earlier, so it does not linger beside the named curve. The ease
    // parameters keep their previous values in this overload.
    c->customEase = nullptr;
  }
  return self();
}

template <class Self>
Self& TweenOptions<Self>::SetEase(Ease ease, EaseParams params) {
  if (auto c = Live()) {
    c->ease = ease;
    c->easeParams = params;
    c->customEase = nullptr;
  }
  return self();
}

template <class Self>
Self& TweenOptions<Self>::SetEase(EaseFunction curve) {
  if (auto c = Live()) c->customEase = std::move(curve);
  return self();
}

template <class Self>
Self& TweenOptions<Self>::SetDelay(float seconds) {
  if (auto c = Live()) {
    if (c->startedUp) {
      Debug::LogWarning("Tween: SetDelay ignored on a tween that has already started");
    } else {
      // Negative delays become 0, and so does NaN, because std::max returns its first argument
      // when the comparison fails.
      c->delay = std::max(0.0f, seconds);
    }
  }
  return self();
}

template <class Self>
Self& TweenOptions<Self>::SetLoops(int loops, LoopType type) {
  if (auto c = Live()) {
    // Any negative count becomes -1 (endless) and 0 becomes 1, so -5 gives -1 and 3 stays 3.
    c->loops = loops < 0 ? -1 : std::max(1, loops);
    c->loopType = type;
  }
  return self();
}

template <class Self>
Self& TweenOptions<Self>::SetId(TweenId id) {
  if (auto c = Live()) c->id = std::move(id);
  return self();
}

template <class Self>
Self& TweenOptions<Self>::SetTarget(const Object* target) {
  if (auto c = Live()) {
    // The target is kept twice: as a Ref, and as a plain address that TweenSystem compares in its
    // lookups without dereferencing it.
    c->target = Ref<Object>(const_cast<Object*>(target));
    c->targetAddress = target;
  }
  return self();
}

template <class Self>
Self& TweenOptions<Self>::SetUpdate(UpdateType type, bool realTime) {
  if (auto c = Live()) {
    c->updateType = type;
    c->realTime = realTime;
  }
  return self();
}

template <class Self>
Self& TweenOptions<Self>::SetUpdate(bool realTime) {
  // Also resets the phase to Normal, so a Late phase chosen earlier is lost.
  return SetUpdate(UpdateType::Normal, realTime);
}

template <class Self>
Self& TweenOptions<Self>::SetAutoKill(bool autoKill) {
  if (auto c = Live()) c->autoKill = autoKill;
  return self();
}

template <class Self>
Self& TweenOptions<Self>::SetRelative(bool relative) {
  if (auto c = Live()) {
    // From() passes the relative flag on when it captures the values, so changing the flag
    // afterwards would come too late.
    if (c->startedUp || c->fromCaptured) {
      Debug::LogWarning("Tween: SetRelative ignored on a tween that has already read its start value");
    } else {
      c->relative = relative;
    }
  }
  return self();
}

template <class Self>
Self& TweenOptions<Self>::SetSpeedBased(bool speedBased) {
  if (auto c = Live()) {
    // Turning a speed into a duration needs a value distance, which only a tweener with a driver
    // can supply.
    if (c->startedUp || c->kind != detail::CoreKind::Tweener || !c->driver) {
      Debug::LogWarning("Tween: SetSpeedBased only applies to value tweens before they start");
    } else {
      c->speedBased = speedBased;
    }
  }
  return self();
}

template <class Self>
Self& TweenOptions<Self>::OnStart(std::function<void()> fn) {
  // There is one slot per event: a second call replaces the earlier callback. The other On...
  // setters work the same way.
  if (auto c = Live()) c->onStart = std::move(fn);
  return self();
}

template <class Self>
Self& TweenOptions<Self>::OnUpdate(std::function<void()> fn) {
  if (auto c = Live()) c->onUpdate = std::move(fn);
  return self();
}

template <class Self>
Self& TweenOptions<Self>::OnStepComplete(std::function<void()> fn) {
  if (auto c = Live()) c->onStepComplete = std::move(fn);
  return self();
}

template <class Self>
Self& TweenOptions<Self>::OnComplete(std::function<void()> fn) {
  if (auto c = Live()) c->onComplete = std::move(fn);
  return self();
}

template <class Self>
Self& TweenOptions<Self>::OnKill(std::function<void()> fn) {
  if (auto c = Live()) c->onKill = std::move(fn);
  return self();
}

template <class Self>
Self& TweenOptions<Self>::Pause() {
  if (auto c = Live(); c && !RefuseNested(c, "Pause")) c->playing = false;
  return self();
}

template <class Self>
Self& TweenOptions<Self>::Play() {
  if (auto c = Live(); c && !RefuseNested(c, "Play")) c->playing = true;
  return self();
}

template <class Self>
Self& TweenOptions<Self>::Restart(bool includeDelay) {
  if (auto c = Live(); c && !RefuseNested(c, "Restart")) {
    c->Rewind(includeDelay);
    // Set after the core's Rewind so that the tween ends up playing whatever state it was in. The
    // handle's own Rewind differs only in leaving it paused.
    c->playing = true;
  }
  return self();
}

template <class Self>
Self& TweenOptions<Self>::Rewind(bool includeDelay) {
  if (auto c = Live(); c && !RefuseNested(c, "Rewind")) {
    c->Rewind(includeDelay);
    c->playing = false;
  }
  return self();
}

template <class Self>
void TweenOptions<Self>::Complete() {
  if (auto c = Live(); c && !RefuseNested(c, "Complete")) c->Complete();
}

template <class Self>
void TweenOptions<Self>::Kill(bool complete) {
  if (auto c = Live(); c && !RefuseNested(c, "Kill")) c->Kill(complete);
}

// The member bodies exist only in this source and the header declares these instantiations extern,
// so another handle type needs its own line here to link.
template class TweenOptions<Tween>;
template class TweenOptions<Sequence>;

Tween& Tween::From() {
  auto c = Live();
  if (!c) return *this;
  if (c->startedUp || c->fromCaptured || !c->driver) {
    Debug::LogWarning("Tween: From ignored (the tween has started or has no value to swap)");
    return *this;
  }
  // Leaves quietly before the driver is asked to work on a target that is gone.
  if (c->TargetLost()) return *this;
  // The relative flag is read at this moment, which is why SetRelative has to come before From in
  // a chain.
  if (c->driver->CaptureFrom(c->relative)) {
    c->fromCaptured = true;
  } else {
    Debug::LogWarning("Tween: From is not supported by this kind of tween");
  }
  return *this;
}

// Shared by Append, Insert, Join and Prepend. All refusals come before the first change, so a
// rejected call leaves both the sequence and the child as they were and still returns the handle
// for chaining.
Sequence& Sequence::AddAt(const std::weak_ptr<detail::TweenCore>& childRef, Where where, float at) {
  auto seq = Live();
  auto child = childRef.lock();
  if (!seq) return *this;
  if (seq->startedUp) {
    Debug::LogWarning("Sequence: cannot add to a sequence that has already started");
    return *this;
  }
  if (!child || child->killed) {
    Debug::LogWarning("Sequence: the tween to add is no longer active");
    return *this;
  }
  // Covers a sequence added to itself and one added to a sequence it already contains; either
  // would make the time line recurse.
  if (child.get() == seq.get() || child->Contains(seq.get())) {
    Debug::LogWarning("Sequence: a sequence cannot contain itself");
    return *this;
  }
  if (child->nested) {
    Debug::LogWarning("Sequence: the tween already belongs to a sequence");
    return *this;
  }
  if (child->startedUp) {
    Debug::LogWarning("Sequence: the tween to add has already started; build sequences in one frame");
    return *this;
  }
  // The span below multiplies by the loop count, so -1 would yield a negative length.
  if (child->loops < 0) {
    Debug::LogWarning("Sequence: endless loops inside a sequence are played once");
    child->loops = 1;
  }
  if (child->speedBased) {
    Debug::LogWarning("Sequence: a nested tween cannot be speed-based; its duration is read as seconds");
    child->speedBased = false;
  }
  // Length on the parent's time line: delay 0.5, duration 2 and 3 loops give 6.5 seconds. The
  // delay counts once, not per loop. It is computed at this point only, so set the child's delay
  // and loops before adding it.
  const float span = child->delay + child->duration * static_cast<float>(child->loops);
  float start = 0.0f;
  switch (where) {
    case Where::End:
      start = seq->duration;
      break;
    case Where::At:
      start = std::max(0.0f, at);
      break;
    case Where::WithLast:
      // The start of the last tween placed. Callbacks do not move it, so a Join after
      // AppendCallback still lines up with the tween before the callback.
      start = seq->lastInsertStart;
      break;
    case Where::Front:
      start = 0.0f;
      break;
  }
  // From here TweenSystem skips the child and drops it from its own list, leaving the sequence to
  // drive it.
  child->nested = true;
  // A child paused earlier could not be resumed later, because Play is refused on nested tweens.
  child->playing = true;
  detail::SequenceItem item;
  item.tween = child;
  item.start = start;
  item.span = span;
  if (where == Where::Front) {
    // Shift the existing items before inserting, so the new one stays at 0. With a 3 second
    // sequence and a span of 2, an item at 1 moves to 3 and the duration becomes 5.
    for (auto& other : seq->items) other.start += span;
    seq->items.insert(seq->items.begin(), std::move(item));
    seq->duration += span;
  } else {
    seq->items.push_back(std::move(item));
    // Only an item reaching past the end lengthens the sequence: with duration 5 and span 2, a
    // start of 1 leaves 5 and a start of 4 gives 6.
    seq->duration = std::max(seq->duration, start + span);
  }
  seq->lastInsertStart = start;
  return *this;
}

// Adds no item, only length, so the next Append starts after the gap. Negative values count as 0,
// and the call is silently ignored once the sequence has started.
Sequence& Sequence::AppendInterval(float seconds) {
  auto seq = Live();
  if (seq && !seq->startedUp) seq->duration += std::max(0.0f, seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  auto seq = Live();
  if (!seq || seq->startedUp) return *this;
  seconds = std::max(0.0f, seconds);
  for (auto& item : seq->items) item.start += seconds;
  seq->duration += seconds;
  // Moves along with the items, so a following Join still meets the same tween.
  seq->lastInsertStart += seconds;
  return *this;
}

// Places the callback at the current duration. It has no length, so a tween appended next starts
// at that same time.
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  auto seq = Live();
  if (!seq || seq->startedUp) return *this;
  return InsertCallback(seq->duration, std::move(fn));
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
  auto seq = Live();
  if (!seq) return *this;
  if (seq->startedUp) {
    Debug::LogWarning("Sequence: cannot add to a sequence that has already started");
    return *this;
  }
  detail::SequenceItem item;
  item.callback = std::move(fn);
  item.start = std::max(0.0f, atSeconds);
  // A time beyond the end stretches the sequence: duration 2 with a callback at 5 becomes 5.
  seq->duration = std::max(seq->duration, item.start);
  // Items are kept in the order they were added, with prepended tweens in front; they are not
  // sorted by start time.
  seq->items.push_back(std::move(item));
  return *this;
}

}  // namespace eng
