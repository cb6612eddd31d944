// LevelSelectorInfo: the level info panel ("LevelSelectorInfoPanel"): title, stars, and the slots of
// the level's leaderboard and boosters, and the play button. Depends on APanel, Stars, engine/ui.
#pragma once

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/hud/APanel.h"
#include "game/ui/menus/Stars.h"

namespace Tavro {

/// Main thread only.
class LevelSelectorInfo : public APanel {
 public:
  std::string KindName() const override { return "LevelSelectorInfo"; }
  /// Binds the play and close buttons.
  void Awake() override;

  eng::Ref<Stars> stars;
  /// The title label: "World {0} - {1}".
  eng::Ref<eng::Text> textLevel;
  /// Slots the leaderboard and booster screens fill; laid out, empty until then.
  eng::Ref<eng::GameObject> leaderBoard;
  eng::Ref<eng::GameObject> boosters;
  eng::Ref<eng::Button> playButton;
  eng::Ref<eng::Button> closeButton;

  /// Shows level `level` (an index) with `star` stars.
  void UpdateUI(int star, int level);
  /// Loads the level's scene asynchronously, replacing the menu; nothing (logged) for a level this
  /// build has no scene for, and nothing while a load is already running.
  void Play();

  /// The title of level index `level`: 50 levels a world, both numbers from 1.
  static std::string Title(int level);

  int _level = 0;

 private:
  bool _loading = false;
};

}  // namespace Tavro
