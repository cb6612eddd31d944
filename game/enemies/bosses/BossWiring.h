// BossWiring: how a boss reports the wiring it cannot fight without, the same way for every boss.
// Depends on the engine's component.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace Tavro {

/// The missing setting for a boss's first missing wiring field (null: nothing missing); "health"
/// stands for a health below one hit.
inline std::optional<eng::Component::MissingSetting> BossMissingSetting(const char* field) {
  if (!field) return std::nullopt;
  if (std::string(field) == "health") return eng::Component::MissingSetting{field, "expected at least 1 hit"};
  return eng::Component::MissingSetting{field, "not set (the boss needs it to fight)"};
}

/// True when the boss has every setting it needs; otherwise logs one error naming the boss and the
/// field (for a boss built outside a level, which the level loader cannot refuse). Main thread.
inline bool ReportBossWiring(const eng::Component& boss) {
  const auto missing = boss.CheckRequiredSettings();
  if (!missing) return true;
  eng::Debug::LogError(boss.KindName() + " '" + boss.gameObject()->name + "': field '" + missing->field +
                       "': " + missing->problem);
  return false;
}

}  // namespace Tavro
