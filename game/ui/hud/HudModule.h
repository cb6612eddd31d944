// Registration of the in-level HUD's and the panels' component kinds and their dump sections.
#pragma once

namespace Tavro {

/// The HUD of every level scene ("Level<N>"): the labels, the ad buttons and the panel registry.
inline constexpr const char* kHudTemplate = "UI/GameMenu";

/// Registers the panel framework (APanel, PanelManager, NPCRewardUI, NotifyPanel) and the HUD's
/// components with eng::ComponentRegistry, replacing the declarations the player registers. Call
/// after RegisterControllerKinds, before any scene or prefab is built. Safe to call again.
void RegisterHudKinds();

/// Adds the HUD template to every level scene as it loads (a level that already has a HUD keeps
/// its own) and registers the dump sections "hud" (level, points, coins, stars, shot price; null without a HUD)
/// and "ui" (the shown panels in drawing order, the time scale). Call for every new World.
void RegisterHudDiagnostics();

}  // namespace Tavro
