// Registration of the player character's component kinds and its dump section.
#pragma once

namespace Tavro {

/// Registers every player-character component with eng::ComponentRegistry (fields by the names the
/// prefabs and maps use), the InputType names, and the HUD declarations (GameMenu, PanelManager,
/// APanel, GodLikeUI). Call once at start-up, after the engine's own kinds and before any scene or
/// prefab is built. Safe to call again.
void RegisterControllerKinds();

/// Registers the dump section "player" (position, _level, IsGodLike, grounded, alive; null without a
/// player) with eng::Diagnostics. Call for every new World, like the other sections.
void RegisterControllerDiagnostics();

}  // namespace Tavro
