// TweenSystem: the engine system that advances every tween of a World each frame.
// Depends on World (EngineSystem), Tween.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace eng {

/// Owns and advances the tweens of one World: normal tweens after Update and the frame's routines,
/// late tweens after LateUpdate. Game-time tweens advance by the scaled frame time (a time scale of 0
/// freezes them), real-time tweens by the unscaled frame time. A tween made before its phase in a
/// frame already advances in that phase; one made during the phase (from a callback) starts in the
/// next frame. Main thread only.
class TweenSystem final : public EngineSystem {
 public:
  /// The tween system of the current World (added on first use).
  static TweenSystem& Current();

  void OnAfterUpdate() override;
  void OnAfterLateUpdate() override;

  /// Takes a new top-level tween (used by the Tweens factories).
  void Add(std::shared_ptr<detail::TweenCore> core);

  /// Kills the top-level tweens with this id; with `complete` they jump to their end first.
  /// Returns how many were killed.
  int Kill(const TweenId& id, bool complete = false);
  /// Kills the top-level tweens whose target is `target`.
  int KillTarget(const Object* target, bool complete = false);
  /// Kills every tween.
  int KillAll(bool complete = false);
  /// Completes the tweens with this id (endless loops are left alone). Returns how many completed.
  int Complete(const TweenId& id);
  /// Completes the tweens whose target is `target`.
  int CompleteTarget(const Object* target);
  /// Whether an active tween has this id (and, with `playingOnly`, is playing).
  bool IsTweening(const TweenId& id, bool playingOnly = false) const;
  /// Whether an active tween targets `target`.
  bool IsTweeningTarget(const Object* target, bool playingOnly = false) const;
  /// Active top-level tweens (for tests, dumps and benchmarks).
  std::size_t ActiveCount() const;

 private:
  void Run(UpdateType phase, float scaledDelta, float realDelta);
  template <class Pred>
  std::vector<std::shared_ptr<detail::TweenCore>> Matching(Pred pred) const;

  std::vector<std::shared_ptr<detail::TweenCore>> _tweens;
  int _running = 0;
};

}  // namespace eng
