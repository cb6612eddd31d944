// EffectSpawner: the particle-effect templates, loaded one per frame at start-up, and pooled copies
// of them spawned where something happens. Depends on Feedback, engine/render (particles) and
// engine/res (object pool).
#pragma once

#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/ui/feedback/Feedback.h"

namespace Tavro {

/// Static service. Templates live, inactive, under a hidden object kept across scene loads.
/// Main thread only.
class EffectSpawner {
 public:
  /// The timed routine that fills the template table: a new table, one frame's wait, then one
  /// effect per frame in enumeration order (all 13 ready 14 frames after the start).
  static eng::Routine Init();
  /// Starts Init on the hidden holder, so the routine outlives the scene that asked for it.
  static void StartInit();
  /// A new template for the effect (inactive), or nullptr for a value outside 0..12 or a missing
  /// resource.
  static eng::GameObject* GetEffect(EFX efx);
  /// A pooled copy at (x, y, z - 0.5), given back after the effect's main duration. An effect not
  /// yet in the table (or whose template is gone) is loaded at once and stored.
  static eng::GameObject* Spawn(EFX efx, eng::Vec3 position);
  /// Effects currently in the table.
  static int ReadyCount();

 private:
  static eng::GameObject* Holder();
  static inline std::map<EFX, eng::Ref<eng::GameObject>> _dict;
};

}  // namespace Tavro
