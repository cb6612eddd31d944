// TweenCore: delay, loops, easing and the sequence time line.
#include "engine/tween/detail/TweenCore.h"

#include <algorithm>
#include <cmath>

namespace eng::detail {
namespace {

// Callbacks may replace themselves or kill their tween; call a copy.
void Fire(const std::function<void()>& fn) {
  if (!fn) return;
  auto copy = fn;
  copy();
}

// A sequence that loops a million times in one frame is a bug; stop rendering loops past this.
constexpr int kMaxLoopsPerRender = 100000;

}  // namespace

double TweenCore::FullDuration() const {
  if (loops < 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(duration) * loops;
}

bool TweenCore::Contains(const TweenCore* other) const {
  for (const auto& item : items) {
    if (!item.tween) continue;
    if (item.tween.get() == other || item.tween->Contains(other)) return true;
  }
  return false;
}

void TweenCore::Update(double dt) {
  if (killed) return;
  if (TargetLost()) {
    KillSilently();
    return;
  }
  if (!playing || complete) return;
  if (delayElapsed < delay) {
    delayElapsed += dt;
    if (delayElapsed < delay) return;
    dt = delayElapsed - delay;
    delayElapsed = delay;
  }
  if (!startedUp) {
    Startup();
    if (killed) return;
  }
  GotoElapsed(elapsed + dt, true);
}

void TweenCore::Startup() {
  if (startedUp) return;
  startedUp = true;
  if (driver) {
    if (!fromCaptured && !TargetLost()) driver->Capture(relative);
    if (speedBased) {
      // The duration given to a speed-based tween is its speed in units per second.
      const float speed = duration;
      duration = speed > 0.0f ? driver->Distance() / speed : 0.0f;
    }
  }
  if (duration <= 0.0f && loops < 0) loops = 1;
  Fire(onStart);
}

float TweenCore::EasedProgress(float progress) const {
  if (customEase) return customEase(progress);
  return EvaluateEase(ease, progress, easeParams);
}

void TweenCore::GotoElapsed(double t, bool callbacks) {
  const double full = FullDuration();
  const double d = duration;
  if (!(t > 0.0)) t = 0.0;
  if (t > full) t = full;
  int loopIndex = 0;
  double position = 0.0;
  int nowCompleted = 0;
  bool atEnd = false;
  if (duration <= 0.0f) {
    loopIndex = std::max(loops, 1) - 1;
    nowCompleted = std::max(loops, 1);
    atEnd = true;
  } else if (t >= full) {
    loopIndex = loops - 1;
    position = d;
    nowCompleted = loops;
    atEnd = true;
  } else {
    loopIndex = static_cast<int>(std::floor(t / d));
    position = t - loopIndex * d;
    if (position >= d) {
      ++loopIndex;
      position = 0.0;
    }
    nowCompleted = loopIndex;
  }
  const int before = completedLoops;
  elapsed = t;
  completedLoops = nowCompleted;
  Render(loopIndex, position, callbacks);
  if (killed) return;
  if (callbacks) {
    Fire(onUpdate);
    if (killed) return;
    for (int i = before; i < nowCompleted; ++i) {
      Fire(onStepComplete);
      if (killed) return;
    }
  }
  if (!atEnd) {
    complete = false;
    return;
  }
  if (complete) return;
  complete = true;
  if (callbacks) Fire(onComplete);
  if (!killed && autoKill && !nested) Kill(false);
}

void TweenCore::Render(int loopIndex, double position, bool callbacks) {
  const bool forward = !(loopType == LoopType::Yoyo && loopIndex % 2 == 1);
  const double local = forward ? position : duration - position;
  const float progress = duration > 0.0f ? static_cast<float>(local / duration) : (forward ? 1.0f : 0.0f);
  if (kind == CoreKind::Tweener) {
    if (driver && !TargetLost())
      driver->Apply(EasedProgress(progress), loopType == LoopType::Incremental ? loopIndex : 0);
    return;
  }
  const float s = std::clamp(EasedProgress(progress) * duration, 0.0f, duration);
  RenderSequence(loopIndex, s, callbacks);
}

void TweenCore::RenderSequence(int loopIndex, float s, bool callbacks) {
  if (loopIndex < renderedLoop) {
    // Going back to an earlier loop (a parent sequence rewound us): start over from the beginning.
    RenderRange(renderedTime, 0.0f, false);
    renderedLoop = 0;
    renderedTime = 0.0f;
    freshLoop = true;
  }
  int guard = 0;
  while (renderedLoop < loopIndex && guard++ < kMaxLoopsPerRender) {
    const bool forward = !(loopType == LoopType::Yoyo && renderedLoop % 2 == 1);
    const float loopEnd = forward ? duration : 0.0f;
    RenderRange(renderedTime, loopEnd, callbacks);
    if (killed) return;
    ++renderedLoop;
    if (loopType == LoopType::Yoyo) {
      renderedTime = loopEnd;
    } else {
      // Restart (and incremental, which sequences treat as restart): every nested tween back to its start.
      RenderRange(loopEnd, 0.0f, false);
      renderedTime = 0.0f;
      freshLoop = true;
    }
  }
  RenderRange(renderedTime, s, callbacks);
  renderedTime = s;
}

void TweenCore::RenderRange(float from, float to, bool callbacks) {
  if (to >= from) {
    // Forwards: entries in time-line order, so the latest-placed entry covering `to` writes last.
    const bool includeFrom = freshLoop;
    freshLoop = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
      SequenceItem& item = items[i];
      const float itemEnd = item.start + item.span;
      if (item.tween) {
        TweenCore& child = *item.tween;
        // A nested tween already sitting at its end is not written again: a later entry of the time
        // line may own the same value by now.
        const bool touched = to >= item.start && (from < itemEnd || (from == itemEnd && !child.complete));
        // Past the entry's end it goes exactly to its end, whatever the float rounding of the span.
        const double local = to >= itemEnd ? std::numeric_limits<double>::infinity() : std::max(0.0f, to - item.start);
        if (touched) child.GotoLocal(local, true, callbacks);
      } else if (callbacks && item.callback) {
        const bool crossed = (from < item.start || (includeFrom && from == item.start)) && item.start <= to;
        if (crossed) Fire(item.callback);
      }
      if (killed) return;
    }
    return;
  }
  // Backwards (yoyo and rewinds): reverse order, so the earliest entry covering `to` writes last.
  for (std::size_t n = items.size(); n-- > 0;) {
    SequenceItem& item = items[n];
    const float itemEnd = item.start + item.span;
    if (item.tween) {
      if (to <= itemEnd && from > item.start)
        item.tween->GotoLocal(std::clamp(to - item.start, 0.0f, item.span), false, callbacks);
    } else if (callbacks && item.callback) {
      if (to <= item.start && item.start < from) Fire(item.callback);
    }
    if (killed) return;
  }
}

void TweenCore::GotoLocal(double t, bool forward, bool callbacks) {
  const bool beforeStart = forward ? (t < delay || (t == delay && duration > 0.0f)) : (t <= delay);
  if (beforeStart) {
    delayElapsed = t;
    if (startedUp) RewindValues();
    return;
  }
  delayElapsed = delay;
  if (!startedUp) Startup();
  GotoElapsed(t - delay, callbacks);
}

void TweenCore::RewindValues() {
  if (startedUp) {
    if (kind == CoreKind::Tweener) {
      if (driver && !TargetLost()) driver->Apply(EasedProgress(0.0f), 0);
    } else {
      RenderRange(renderedTime, 0.0f, false);
    }
  }
  renderedLoop = 0;
  renderedTime = 0.0f;
  freshLoop = true;
  elapsed = 0.0;
  completedLoops = 0;
  complete = false;
}

void TweenCore::Rewind(bool includeDelay) {
  if (killed) return;
  RewindValues();
  delayElapsed = includeDelay ? 0.0 : delay;
}

void TweenCore::Complete() {
  if (killed || loops < 0) return;
  if (!startedUp) {
    delayElapsed = delay;
    Startup();
    if (killed) return;
  }
  GotoElapsed(FullDuration(), true);
}

void TweenCore::Kill(bool completeFirst) {
  if (killed) return;
  if (completeFirst && !complete) {
    Complete();
    if (killed) return;
  }
  KillSilently();
  Fire(onKill);
}

void TweenCore::KillSilently() {
  killed = true;
  playing = false;
  for (auto& item : items)
    if (item.tween) item.tween->KillSilently();
}

}  // namespace eng::detail
