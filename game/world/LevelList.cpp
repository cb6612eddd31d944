// Which numbered levels the build can play.
#include "game/world/LevelList.h"

#include "engine/core/Scene.h"
#include "game/data/GameProgress.h"

namespace Tavro {

std::string LevelSceneName(int level) { return "Level" + std::to_string(level); }

bool LevelExists(int level) {
  if (level < 0 || level >= GameProgress::kMaxLevel) return false;
  return eng::SceneManager::IsKnown(LevelSceneName(level));
}

}  // namespace Tavro
