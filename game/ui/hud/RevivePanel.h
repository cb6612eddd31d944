// RevivePanel: the offer after death ("RevivePanel"): a countdown on real time to revive by a
// rewarded ad, then the game-over view with home and restart. Depends on APanel and the ad seam.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/hud/APanel.h"

namespace Tavro {

class PlayerController;

/// Freezes the game while shown. Main thread only.
class RevivePanel : public APanel {
 public:
  std::string KindName() const override { return "RevivePanel"; }

  static constexpr int kCounts = 7;
  static constexpr int kCountsAfterFailure = 5;
  static constexpr float kCountSeconds = 0.8f;

  eng::Ref<eng::Text> titleText, counterText;
  /// The offer (countdown and watch-ad button) and the home and restart buttons.
  eng::Ref<eng::GameObject> middleArea, bottomArea;
  eng::Ref<eng::Button> watchButton, homeButton, restartButton;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  /// Time scale back to 1 unless the pause panel is up; the banner hidden.
  void OnDisable() override;

  void WatchReward();
  void Home();
  void Restart();
  void OnRewardSuccess();
  void OnRewardFailed();

  int counter() const { return _counter; }
  /// Whether the offer shows (else the game-over view).
  bool IsOffering() const { return middleArea && middleArea->activeSelf(); }

 private:
  eng::Routine Counter();
  void ShowGameOver();
  void ShowOffer();
  PlayerController* Player();

  int _counter = 0;
  bool _waitingForAd = false;
  eng::Ref<PlayerController> _playerController;
};

}  // namespace Tavro
