// Levels and scenes a run can start in, as the module list declares them.
#include "app/Starts.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "app/Program.h"
#include "engine/core/Core.h"

namespace tavro::app {
namespace {

// Gives "1, 2, 5" for 1, 2 and 5, and "none" for an empty list, so the messages never end in a
// blank.
std::string JoinLevels(const std::vector<int>& levels) {
  std::string out;
  for (int n : levels) out += (out.empty() ? "" : ", ") + std::to_string(n);
  return out.empty() ? "none" : out;
}
std::string JoinScenes(const std::vector<std::string>& scenes) {
  std::string out;
  for (const auto& s : scenes) out += (out.empty() ? "" : ", ") + s;
  return out.empty() ? "none" : out;
}

}  // namespace

StartPlaces KnownStartPlaces() {
  StartPlaces places;
  for (const std::string& name : eng::SceneManager::KnownScenes()) {
    int n = -1;
    const char* digits = name.data() + 5;
    const char* end = name.data() + name.size();
    // The whole rest of the name must parse, so "Level12b" is an ordinary scene. A number too
    // large for int leaves n at -1 and fails the n >= 0 test, as does "Level-3". The round trip
    // through to_string refuses "Level07": CheckStartPlace would build "Level7" for that number
    // and not find it.
    if (name.size() > 5 && name.compare(0, 5, "Level") == 0 && std::from_chars(digits, end, n).ptr == end && n >= 0 &&
        std::to_string(n) == name.substr(5)) {
      places.levels.push_back(n);
    } else {
      places.scenes.push_back(name);
    }
  }
  // Sorted as numbers, so 10 comes after 9.
  std::sort(places.levels.begin(), places.levels.end());
  return places;
}

// Needs the modules registered first, since it asks the scene manager what is known. The scene is
// checked before the level, and only the first problem is returned.
std::string CheckStartPlace(const Options& o) {
  if (!o.scene.empty() && !eng::SceneManager::IsKnown(o.scene))
    return "--scene: no scene '" + o.scene + "' (scenes: " + JoinScenes(KnownStartPlaces().scenes) +
           "; levels start with --level N)";
  if (o.level && !eng::SceneManager::IsKnown("Level" + std::to_string(*o.level)))
    return "--level: no level " + std::to_string(*o.level) + " (levels: " + JoinLevels(KnownStartPlaces().levels) + ")";
  return {};
}

int PrintHelp() {
  // The World must exist before RegisterModules, which registers with the current World. It lives
  // only until this function returns.
  eng::World world(eng::WorldSettings{1.0 / 60.0});
  RegisterModules();
  const StartPlaces places = KnownStartPlaces();
  std::printf("%s\nLevels (--level N): %s\nScenes (--scene NAME): %s (the first scene, %s, starts every run)\n",
              OptionsHelp().c_str(), JoinLevels(places.levels).c_str(), JoinScenes(places.scenes).c_str(),
              FirstSceneName());
  return 0;
}

int PrintVersion() {
  std::printf("tavro %s\n", TAVRO_APP_VERSION);
  return 0;
}

}  // namespace tavro::app
