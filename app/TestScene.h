// TestScene: a small scene that exercises routines, physics and tweens; the default first scene
// until the game's own scenes are registered.
#pragma once

namespace tavro::app {

/// Registers the scene "EngineTest" with the scene manager.
void RegisterTestScene();

}  // namespace tavro::app
