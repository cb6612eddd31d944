// SceneNames: the names of the game's own scenes (the level scenes are "Level<N>", game/world/LevelList.h).
#pragma once

namespace Tavro {

/// The menu scene: coins, the skin carousel and the menu panels (assets/scenes/Menu.json).
inline constexpr const char* kMenuSceneName = "Menu";
/// The loading screen that leads back to the menu after a level (assets/scenes/Loading.json).
inline constexpr const char* kLoadingSceneName = "Loading";
/// The loading screen of a restart or the next level (assets/scenes/LoadingLevel.json).
inline constexpr const char* kLoadingLevelSceneName = "LoadingLevel";

}  // namespace Tavro
