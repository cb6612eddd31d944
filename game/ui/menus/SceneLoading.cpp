// The loading screen's loader.
#include "game/ui/menus/SceneLoading.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "game/data/GameDataHandler.h"
#include "game/ui/menus/MenuManager.h"
#include "game/ui/menus/SceneNames.h"
#include "game/world/LevelList.h"

namespace Tavro {

// Only the prefix counts: "Level3" with current level 7 resolves to level 7's scene, while
// "LoadingLevel" does not start with it and is looked up by its own name.
std::string SceneLoading::ResolveTarget(const std::string& scene, int currentLevel) {
  if (scene.rfind("Level", 0) == 0) {
    if (LevelExists(currentLevel)) return LevelSceneName(currentLevel);
    eng::Debug::LogError("SceneLoading: level " + std::to_string(currentLevel) +
                         " has no scene in this build; back to the level map");
    // A static flag, so it outlives this loader and can still be read once the menu is up.
    MenuManager::openLevelSelectPanel = true;
    return kMenuSceneName;
  }
  if (eng::SceneManager::IsKnown(scene)) return scene;
  eng::Debug::LogError("SceneLoading: no scene '" + scene + "'; loading the menu instead");
  return kMenuSceneName;
}

void SceneLoading::Start() {
  // Resolved before the coroutine starts, because Loading reads _target.
  _target = ResolveTarget(_scene, GameDataHandler::Instance()->GetCurrentLevel());
  ShowProgress(0.0f);
  StartCoroutine(Loading());
}

void SceneLoading::ShowProgress(float progress) {
  _shown = std::clamp(progress, 0.0f, 1.0f);
  if (progressFill) progressFill->fillAmount = _shown;
  // Rounded to the nearest percent: 0.456 shows 46%.
  if (progressLabel) progressLabel->text = std::to_string(static_cast<int>(std::lround(_shown * 100.0f))) + "%";
}

eng::Routine SceneLoading::Loading() {
  _operation = eng::SceneManager::LoadSceneAsync(_target, eng::LoadSceneMode::Single);
  // Held back, so the new scene cannot replace this screen before the bar is full.
  _operation->allowSceneActivation = false;
  // The engine's load climbs to 0.9 and holds there until activation is allowed.
  while (!_operation->isDone) {
    ShowProgress(_operation->progress);
    if (_operation->progress >= 0.9f) break;
    co_await eng::NextFrame{};
  }
  if (_fakeLoading && _fakeTime > 0.0f) {
    // The extra hold runs on real time: a game frozen by a panel must not hold the screen for ever.
    const double start = eng::Time::unscaledTime();
    for (;;) {
      const double waited = eng::Time::unscaledTime() - start;
      if (waited >= _fakeTime) break;
      // The hold fills the last tenth of the bar: 0.25 of 0.5 seconds gives 0.95. The break above
      // keeps the ratio under 1.
      ShowProgress(0.9f + 0.1f * static_cast<float>(waited / _fakeTime));
      co_await eng::NextFrame{};
    }
  }
  ShowProgress(1.0f);
  // Released last, after the bar shows 100%.
  _operation->allowSceneActivation = true;
}

}  // namespace Tavro
