// SceneChangeLogger: reports every change of the active scene as a flow step and a "Scene change"
// event. Level scenes ("Level...") all show as "PlayLevel".
#pragma once

#include <string>

namespace Zorvin {

/// Main thread only.
class SceneChangeLogger {
 public:
  /// Records the active scene and subscribes to active-scene changes, once per process.
  static void Init();
  /// "PlayLevel" for names starting with "Level", else the name.
  static std::string DisplayName(const std::string& sceneName);
  /// What a change to `sceneName` does (the subscription calls it).
  static void OnSceneChanged(const std::string& sceneName);

  static inline bool initalized = false;
  static inline std::string oldSceneName;
};

}  // namespace Zorvin
