// Registration of the level-world kinds with the component registry.
#pragma once

namespace Tavro {

/// Registers every level-world component (fields by name, for prefabs and Tiled maps) and the
/// `ItemType` names. Call once at start-up, before any scene or prefab is built. Safe to call again.
void RegisterWorldKinds();

}  // namespace Tavro
