// Tween and Sequence: weak handles to running tweens, with the fluent options game code chains.
// Depends on Ease, TweenTypes and the core's Object.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace eng {

namespace detail {
class TweenCore;
}

class Tween;
class Sequence;

/// Options and controls shared by tweens and sequences. A handle is weak: once its tween has
/// finished (and was auto-killed) or was killed, `IsActive()` is false and every call is a no-op.
/// Setters return the handle for chaining. Options that shape the start (delay, relative, from,
/// speed-based) must be set in the frame the tween was made, before it first updates. Main thread only.
///
/// Callbacks run on the main thread inside the tween phase. They may create, kill or complete any
/// tween, including their own.
template <class Self>
class TweenOptions {
 public:
  /// Still running or waiting (not finished-and-killed, not killed).
  bool IsActive() const;
  /// Active, not paused and not finished.
  bool IsPlaying() const;
  /// Reached its end (stays readable only for tweens with auto-kill off).
  bool IsComplete() const;
  /// Length of one loop in seconds (a speed-based tween knows it only once started).
  float Duration() const;
  /// Seconds played since the delay ended, all loops included.
  float Elapsed() const;
  /// Whole loops finished so far.
  int CompletedLoops() const;

  /// Sets the easing curve (default out-quad for tweens, linear for sequences).
  Self& SetEase(Ease ease);
  /// Sets the curve with its overshoot (Back) or amplitude and period (Elastic).
  Self& SetEase(Ease ease, EaseParams params);
  /// Uses a custom curve (progress in [0, 1] to shaped progress).
  Self& SetEase(EaseFunction curve);
  /// Waits `seconds` before starting; the start values are read when the delay ends.
  Self& SetDelay(float seconds);
  /// Plays `loops` times (-1: for ever; 0 is read as 1). Inside a sequence endless loops become 1.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// Gives the tween an id for Tweens::Kill / Complete / IsTweening.
  Self& SetId(TweenId id);
  /// Ties the tween to an object: it stops silently (no callback) once the object is destroyed, and
  /// Tweens::KillTarget finds it. Tweens made on a Transform already target it.
  Self& SetTarget(const Object* target);
  /// Chooses the update phase, and real (unscaled) time instead of game time.
  Self& SetUpdate(UpdateType type, bool realTime = false);
  /// Runs on real (unscaled) time in the normal phase: moves while the time scale is 0.
  Self& SetUpdate(bool realTime);
  /// With auto-kill off the tween stays after finishing (can be restarted) until killed.
  Self& SetAutoKill(bool autoKill);
  /// The end value is an offset from the start value.
  Self& SetRelative(bool relative = true);
  /// The duration given is a speed in units per second; the duration follows from the distance.
  Self& SetSpeedBased(bool speedBased = true);

  /// Called once when the tween starts (after its delay).
  Self& OnStart(std::function<void()> fn);
  /// Called after every update that moved the tween.
  Self& OnUpdate(std::function<void()> fn);
  /// Called at the end of each loop.
  Self& OnStepComplete(std::function<void()> fn);
  /// Called when the last loop ends (never for endless loops); not called on a plain Kill.
  Self& OnComplete(std::function<void()> fn);
  /// Called when the tween is killed, also after finishing with auto-kill on.
  Self& OnKill(std::function<void()> fn);

  /// Stops advancing until Play().
  Self& Pause();
  /// Resumes a paused tween.
  Self& Play();
  /// Back to the start values and playing; `includeDelay` waits the delay again.
  Self& Restart(bool includeDelay = true);
  /// Back to the start values, paused.
  Self& Rewind(bool includeDelay = true);
  /// Jumps to the end and fires the completion (killed afterwards unless auto-kill is off).
  /// No effect on endless loops.
  void Complete();
  /// Stops where it is. No completion call unless `complete`, which jumps to the end first.
  void Kill(bool complete = false);

 protected:
  TweenOptions() = default;
  explicit TweenOptions(std::weak_ptr<detail::TweenCore> core) : _core(std::move(core)) {}
  /// The live state, or nullptr when killed or gone.
  std::shared_ptr<detail::TweenCore> Live() const;
  Self& self() { return static_cast<Self&>(*this); }

  std::weak_ptr<detail::TweenCore> _core;

  friend class Sequence;
  template <class>
  friend class TweenOptions;
};

/// A handle to one tween (a tweener or a delayed call). Default-constructed handles are inactive.
class Tween : public TweenOptions<Tween> {
 public:
  Tween() = default;
  explicit Tween(std::weak_ptr<detail::TweenCore> core) : TweenOptions(std::move(core)) {}
  /// Runs from the given end value to the current one instead (applied at once); with SetRelative
  /// first, from current + end. Call in the frame the tween was made.
  Tween& From();
};

/// A time line of tweens and callbacks played as one tween. Build it in the frame it was made; once
/// it has started, additions are refused with a warning. Nested tweens are driven by the sequence
/// only: their own update phase and time mode are ignored and they cannot be killed on their own.
/// An ease on the sequence shapes its whole time line.
class Sequence : public TweenOptions<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(std::weak_ptr<detail::TweenCore> core) : TweenOptions(std::move(core)) {}

  /// Places `tween` after everything so far.
  template <class T>
  Sequence& Append(const TweenOptions<T>& tween) {
    return AddAt(tween._core, Where::End, 0.0f);
  }
  /// Places `tween` at `atSeconds` from the start of the sequence (may overlap others).
  template <class T>
  Sequence& Insert(float atSeconds, const TweenOptions<T>& tween) {
    return AddAt(tween._core, Where::At, atSeconds);
  }
  /// Places `tween` at the start of the last appended, inserted or joined tween.
  template <class T>
  Sequence& Join(const TweenOptions<T>& tween) {
    return AddAt(tween._core, Where::WithLast, 0.0f);
  }
  /// Places `tween` at the start, moving everything else later by its length.
  template <class T>
  Sequence& Prepend(const TweenOptions<T>& tween) {
    return AddAt(tween._core, Where::Front, 0.0f);
  }
  /// Adds an empty stretch of `seconds` at the end.
  Sequence& AppendInterval(float seconds);
  /// Adds an empty stretch of `seconds` at the start, moving everything later.
  Sequence& PrependInterval(float seconds);
  /// Calls `fn` when the time line reaches its current end.
  Sequence& AppendCallback(std::function<void()> fn);
  /// Calls `fn` when the time line reaches `atSeconds`.
  Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

  /// The sequence as a plain tween handle.
  operator Tween() const { return Tween(_core); }  // NOLINT(google-explicit-constructor)

 private:
  enum class Where { End, At, WithLast, Front };
  Sequence& AddAt(const std::weak_ptr<detail::TweenCore>& child, Where where, float at);
};

extern template class TweenOptions<Tween>;
extern template class TweenOptions<Sequence>;

}  // namespace eng
