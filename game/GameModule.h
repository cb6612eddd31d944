// GameModule: registers the game's component kinds, dump sections and first scene with the engine.
// Depends on every game folder.
#pragma once

namespace Tavro {

/// The scene every run starts in (its GameInit prepares sheets, switches and effect pools).
inline constexpr const char* kFirstSceneName = "Init";

/// Registers every game folder's kinds (once per process) and dump sections (for the current World).
/// Call after the engine's own kinds and before any scene is built.
void RegisterGame();

}  // namespace Tavro
