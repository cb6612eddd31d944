// Registration of the level-world kinds with the component registry.
#pragma once

namespace Tavro {

/// Registers every level-world component (fields by name, for prefabs and Tiled maps) and the
/// `ItemType` names. Call once at start-up, before any scene or prefab is built. Safe to call again.
void RegisterWorldKinds();

/// Registers the dump section "world" (null without a level): placed coins and stars still to take,
/// enemies alive, checkpoints reached, zones awake, blocks struck, and the castle reached. Call for
/// every new World, like the other sections.
void RegisterWorldDiagnostics();

}  // namespace Tavro
