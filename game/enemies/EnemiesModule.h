// Registration of the enemy kinds with the component registry and the animator's state hooks.
#pragma once

namespace Tavro {

/// Registers every enemy component (fields by name, for prefabs and Tiled maps), the `Direction`
/// names and the state hooks `MoveStateMachine` and `TurtleDeadSmb`. Call once at start-up, before
/// any scene or prefab is built. Safe to call again.
void RegisterEnemyKinds();

}  // namespace Tavro
