// DataModule: registration of the game-data components with the engine.
#pragma once

namespace Tavro {

/// Registers GameDataHandler with eng::ComponentRegistry and the "gameData" dump section. Kinds are
/// registered once per process; the dump section per World (call after each World is made).
void RegisterDataKinds();

}  // namespace Tavro
