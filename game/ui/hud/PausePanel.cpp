// The level's pause panel and the shared way out of a level.
#include "game/ui/hud/PausePanel.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/data/GameDataHandler.h"
#include "game/ui/feedback/AudioWrapper.h"
#include "game/ui/hud/AdService.h"
#include "game/ui/menus/MenuManager.h"
#include "game/ui/menus/SceneNames.h"

namespace Tavro {

namespace LevelExit {

// Pauses the level while its panel shows and holds the steps other level panels reuse to leave a
// level. Enabling the panel stops game time and disabling it restarts it. The three buttons each
// play the tap and close the panel before doing anything else. The ad rule treats missing save
// data as level 0.
bool AdsAllowed() {
  GameDataHandler* data = GameDataHandler::TryInstance();
  return (data ? data->GetHighestLevel() : 0) >= AdService::kLevelToShow;
}

void PlayTap() {
  if (auto* audio = AudioWrapper::TryInstance()) audio->PlaySFX(SFX::Tap);
}

void GoHome() {
  // Set before the load because the flag is static and outlives this scene, so the menu can still
  // read it.
  MenuManager::openLevelSelectPanel = true;
  eng::SceneManager::LoadScene(kLoadingSceneName);
}

void GoLevel() { eng::SceneManager::LoadScene(kLoadingLevelSceneName); }

}  // namespace LevelExit

void PausePanel::Awake() {
  if (continueButton) continueButton->onClick.Add(this, [this] { Continue(); });
  if (restartButton) restartButton->onClick.Add(this, [this] { Restart(); });
  if (homeButton) homeButton->onClick.Add(this, [this] { Home(); });
}

void PausePanel::OnEnable() {
  eng::Time::SetTimeScale(0);
  if (LevelExit::AdsAllowed()) AdService::Current().ShowBanner("PausePanel");
  APanel::OnEnable();
}

void PausePanel::OnDisable() {
  eng::Time::SetTimeScale(1);
  // Called without the AdsAllowed test that guards ShowBanner, so it also runs when no banner was
  // requested.
  AdService::Current().HideBanner();
}

void PausePanel::Continue() {
  LevelExit::PlayTap();
  Close();
}

void PausePanel::Restart() {
  LevelExit::PlayTap();
  Close();
  LevelExit::GoLevel();
}

void PausePanel::Home() {
  LevelExit::PlayTap();
  Close();
  if (LevelExit::AdsAllowed()) AdService::Current().ShowInterstitialAd("Pause", nullptr);
  // Progress is saved before the scene change is requested; without a data handler the save is
  // skipped and the player still leaves.
  if (GameDataHandler* data = GameDataHandler::TryInstance()) data->SaveGameProgress();
  LevelExit::GoHome();
}

}  // namespace Tavro
