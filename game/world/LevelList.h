// LevelList: which numbered levels this build can play. Depends on engine/core (the scene names).
#pragma once

#include <string>

namespace Tavro {

/// The scene name of level `level` ("Level3").
std::string LevelSceneName(int level);

/// Whether level `level` can be played: 0 <= level < GameDataHandler::MAX_LEVEL and a scene
/// "Level<level>" is known to the current World (a shipped assets/levels/Level<N>.tmj, or a map
/// given on the command line under that name). A level without one is shown locked on the map, is
/// never loaded, and the finish panel offers home instead of it. Main thread only.
bool LevelExists(int level);

}  // namespace Tavro
