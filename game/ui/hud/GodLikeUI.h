// GodLikeUI: the invincibility countdown panel ("PowerUp"). Depends on APanel and the UI text widget.
#pragma once

#include "engine/ui/Text.h"
#include "game/ui/hud/APanel.h"

namespace Tavro {

/// Shows the seconds of invincibility left; red from 3 s down. Main thread only.
class GodLikeUI : public APanel {
 public:
  std::string KindName() const override { return "GodLikeUI"; }

  eng::Ref<eng::Text> textTime;

  /// Shows `timeLeft` seconds.
  void UpdateUI(int timeLeft);
  int shownTime() const { return _shown; }

 private:
  int _shown = 0;
};

}  // namespace Tavro
