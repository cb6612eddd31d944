// The level info panel.
#include "game/ui/menus/LevelSelectorInfo.h"

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "game/data/GameDataHandler.h"
#include "game/ui/feedback/AudioWrapper.h"
#include "game/ui/menus/LeaderBoard.h"
#include "game/world/LevelList.h"

namespace Tavro {

namespace {
// Shows one level's title, stars and leaderboard, and starts that level. UpdateUI must run before
// Play, because it stores the index that Play checks, selects and loads; until then the index is
// 0.
constexpr int kLevelsPerWorld = 50;
}

std::string LevelSelectorInfo::Title(int level) {
  // Integer division picks the world. Index 49 gives "World 1 - 50", 50 gives "World 2 - 1", and
  // 73 gives "World 2 - 24".
  const int world = level / kLevelsPerWorld + 1;
  const int number = level - kLevelsPerWorld * (level / kLevelsPerWorld) + 1;
  return "World " + std::to_string(world) + " - " + std::to_string(number);
}

void LevelSelectorInfo::Awake() {
  if (playButton) playButton->onClick.Add(this, [this] { Play(); });
  if (closeButton)
    closeButton->onClick.Add(this, [this] {
      AudioWrapper::Instance()->PlaySFX(SFX::Tap);
      Close();
    });
}

void LevelSelectorInfo::UpdateUI(int star, int level) {
  if (textLevel) textLevel->text = Title(level);
  _level = level;
  if (stars) stars->UpdateUI(star);
  if (leaderBoard)
    if (auto* board = leaderBoard->GetComponentInChildren<LeaderBoard>(true)) board->UpdateUI(level);
}

void LevelSelectorInfo::Play() {
  if (_loading) return;
  if (!LevelExists(_level)) {
    eng::Debug::LogError("LevelSelectorInfo: level " + std::to_string(_level) + " has no scene in this build");
    return;
  }
  AudioWrapper::Instance()->PlaySFX(SFX::Tap);
  // Set after the scene check, so a refused level leaves the button usable. Nothing here clears it
  // again, since the Single load replaces this scene.
  _loading = true;
  if (playButton) playButton->interactable = false;
  GameDataHandler::Instance()->SelectLevel(_level);
  eng::SceneManager::LoadSceneAsync(LevelSceneName(_level), eng::LoadSceneMode::Single);
}

}  // namespace Tavro
