// TweenCore: the state and timing of one tween or sequence (internal to engine/tween).
// Depends on Ease, TweenTypes and the core's Object references.
#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace eng::detail {

/// What a tweener animates: reads its start value once, then writes eased values.
class TweenDriver {
 public:
  virtual ~TweenDriver() = default;
  /// Reads the start value (once; later calls keep the first capture). `relative` makes the end
  /// value an offset from the start.
  virtual void Capture(bool relative) = 0;
  /// Swaps ends: the tween will run from the given end value to the current one, which is applied at
  /// once. Returns false when the driver cannot do that.
  virtual bool CaptureFrom(bool /*relative*/) { return false; }
  /// Writes the value at eased progress `e` (may leave [0, 1] for overshooting eases), moved on by
  /// `increments` whole changes (incremental loops).
  virtual void Apply(float e, int increments) = 0;
  /// Length of the change, for speed-based tweens (units of the value).
  virtual float Distance() const { return 0.0f; }
};

enum class CoreKind { Tweener, Sequence };

class TweenCore;

/// One entry of a sequence's time line: a nested tween or a callback.
struct SequenceItem {
  std::shared_ptr<TweenCore> tween;
  std::function<void()> callback;
  float start = 0.0f;
  float span = 0.0f;
};

/// Timing, options and callbacks of one tween. Owned by the tween system (top level) or by the
/// sequence it was added to; handles hold weak references. Main thread only.
class TweenCore {
 public:
  explicit TweenCore(CoreKind k) : kind(k) {}

  // ---- settings ----
  CoreKind kind;
  std::unique_ptr<TweenDriver> driver;
  float duration = 0.0f;
  float delay = 0.0f;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  EaseParams easeParams;
  EaseFunction customEase;
  UpdateType updateType = UpdateType::Normal;
  bool realTime = false;
  bool autoKill = true;
  bool relative = false;
  bool speedBased = false;
  TweenId id;
  Ref<Object> target;
  const Object* targetAddress = nullptr;
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

  // ---- state ----
  bool playing = true;
  bool killed = false;
  bool nested = false;
  bool startedUp = false;
  bool complete = false;
  bool fromCaptured = false;
  // Time sums are kept in double so that N frames of 1/N s reliably reach 1 s.
  double delayElapsed = 0.0;
  double elapsed = 0.0;
  int completedLoops = 0;

  // ---- sequence time line ----
  std::vector<SequenceItem> items;
  float lastInsertStart = 0.0f;
  int renderedLoop = 0;
  float renderedTime = 0.0f;
  bool freshLoop = true;

  /// One loop's length times the loop count; infinity for endless loops.
  double FullDuration() const;
  /// Whether the target was set and has been destroyed since.
  bool TargetLost() const { return targetAddress != nullptr && (!target || target->IsDestroyed()); }

  /// Advances a top-level tween by `dt` seconds (delay first). Stops silently when the target is gone.
  void Update(double dt);
  /// Moves to `t` seconds after the delay (clamped to [0, full]) and renders; fires loop, update and
  /// completion callbacks when `callbacks`.
  void GotoElapsed(double t, bool callbacks);
  /// Reads start values and fires OnStart (once).
  void Startup();
  /// Sets a nested tween to `t` seconds of its own time line (delay included).
  void GotoLocal(double t, bool forward, bool callbacks);
  /// Jumps to the end, firing the completion; no effect on endless loops.
  void Complete();
  /// Stops the tween; fires OnKill. With `complete`, jumps to the end first (completion fires).
  void Kill(bool complete);
  /// Stops without any callback (the target was destroyed).
  void KillSilently();
  /// Back to the start values; `includeDelay` waits the delay again.
  void Rewind(bool includeDelay);
  /// Whether `other` is nested (at any depth) inside this sequence.
  bool Contains(const TweenCore* other) const;
  /// Puts the start values back (nested tweens too) and clears the loop and completion state.
  void RewindValues();

 private:
  float EasedProgress(float progress) const;
  void Render(int loopIndex, double position, bool callbacks);
  void RenderSequence(int loopIndex, float s, bool callbacks);
  void RenderRange(float from, float to, bool callbacks);
};

}  // namespace eng::detail
