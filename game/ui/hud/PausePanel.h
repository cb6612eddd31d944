// PausePanel: the level's pause ("PausePanel"): freezes the game while shown. Depends on APanel and
// the ad seam.
#pragma once

#include "engine/ui/Button.h"
#include "game/ui/hud/APanel.h"

namespace Tavro {

/// Main thread only.
class PausePanel : public APanel {
 public:
  std::string KindName() const override { return "PausePanel"; }

  eng::Ref<eng::Button> continueButton, restartButton, homeButton;

  void Awake() override;
  /// Time scale 0, the banner, then the base activation.
  void OnEnable() override;
  /// Time scale 1, the banner hidden.
  void OnDisable() override;

  void Continue();
  /// Plays the level again through the level loading screen.
  void Restart();
  /// Back to the menu (the level map opens there), with an interstitial and the progress saved.
  void Home();
};

/// Shared by the level's panels: the banner and interstitial rule (the highest opened level reaches
/// AdService::kLevelToShow), the tap sound, and the scene changes of the level's way out.
namespace LevelExit {
bool AdsAllowed();
void PlayTap();
/// Loads the menu's loading screen; the menu then opens the level map.
void GoHome();
/// Loads the level loading screen, which loads "Level<current level>".
void GoLevel();
}  // namespace LevelExit

}  // namespace Tavro
