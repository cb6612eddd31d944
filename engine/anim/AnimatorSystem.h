// AnimatorSystem: the engine system that advances every enabled animator once per frame.
// Depends on World (EngineSystem).
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace eng {

class Animator;

/// Advances the enabled animators of one World after every Update and the frame's routines, in the
/// order they were enabled, by the scaled frame time (or the unscaled one for UnscaledTime
/// animators). Main thread only.
class AnimatorSystem final : public EngineSystem {
 public:
  /// The animator system of the current World (added on first use).
  static AnimatorSystem& Current();

  void OnAfterUpdate() override;

  /// Called by Animator::OnEnable / OnDisable.
  void Register(Animator* animator);
  void Unregister(Animator* animator);
  /// Animators currently registered (enabled and active).
  std::size_t RegisteredCount() const;

 private:
  std::vector<Ref<Animator>> _animators;
  bool _running = false;
};

}  // namespace eng
