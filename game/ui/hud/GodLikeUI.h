// GodLikeUI: the invincibility countdown panel ("PowerUp"). Depends on APanel, the UI text widget and
// engine/tween.
#pragma once

#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/ui/hud/APanel.h"

namespace Tavro {

/// Shows the seconds of invincibility left; red and pulsing from 3 s down. Main thread only.
class GodLikeUI : public APanel {
 public:
  std::string KindName() const override { return "GodLikeUI"; }

  eng::Ref<eng::Text> textTime;
  /// The pulse of the label when little time is left: its scale at the top of a beat and the
  /// beat's length.
  float pulseScale = 1.3f;
  float pulseSeconds = 0.25f;

  /// White, pulse stopped, label at scale 1.
  void OnEnable() override;
  /// Shows `timeLeft` seconds.
  void UpdateUI(int timeLeft);
  int shownTime() const { return _shown; }
  bool IsPulsing() const { return _pulse.IsActive(); }

 private:
  int _shown = 0;
  eng::Tween _pulse;
};

}  // namespace Tavro
