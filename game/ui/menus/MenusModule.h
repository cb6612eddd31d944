// Registration of the menu screens' component kinds and start hooks.
#pragma once

namespace Tavro {

/// Registers the scene loader, the menu, the level map and its info panel, the model view and the
/// map scroller with eng::ComponentRegistry, and the tutorial's start hook (once per process). Call
/// after the panel framework's kinds (RegisterHudKinds), before any scene is built.
void RegisterMenuKinds();

}  // namespace Tavro
