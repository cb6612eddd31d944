// FinishPanel: the result of a finished level ("FinishPanel"): points, best points, coins, stars,
// doubled coins for a rewarded ad, next level and home. Depends on APanel, the HUD, the game data
// handler and the ad seam.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/hud/APanel.h"

namespace Tavro {

/// Main thread only.
class FinishPanel : public APanel {
 public:
  std::string KindName() const override { return "FinishPanel"; }

  static constexpr float kCountSeconds = 0.3f;

  eng::Ref<eng::Text> currentPointTxt, highPointTxt, coinTxt;
  /// The double-coins button.
  eng::Ref<eng::Button> adsButton;
  eng::Ref<eng::Button> homeButton, nextButton;
  std::vector<eng::Ref<eng::Image>> stars;
  std::string goldStar = "ui/icon_star";

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void WatchAdsx2Coin();
  void Home();
  /// Home when there is no next level scene (the next button is hidden then).
  void NextLevel();

  /// Whether the doubled coins were paid (once per finish).
  bool coinsDoubled() const { return _doubled; }

 private:
  void BindData();
  void ShowInterAds();
  void Leave(bool toNextLevel);
  bool HasNextLevel() const;

  bool _doubled = false;
  bool _leaving = false;
};

}  // namespace Tavro
