// LevelSelectMapPanel: the level map ("LevelSelectMapPanel"): one button per level along a winding
// path on a horizontally scrolled map, the star total, and the scroll to the current level.
// Depends on APanel, LevelItem, UIScrollToRect, game/data and game/world (which levels exist).
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/hud/APanel.h"
#include "game/ui/menus/LevelItem.h"
#include "game/ui/menus/UIScrollToRect.h"

namespace Tavro {

/// Main thread only.
class LevelSelectMapPanel : public APanel {
 public:
  std::string KindName() const override { return "LevelSelectMapPanel"; }
  /// Places the level buttons when the template gives none, binds the buttons.
  void Awake() override;
  /// Hides the banner, then the base activation.
  void OnEnable() override;
  /// Starts the build-and-scroll routine (once).
  void Start() override;

  /// The level buttons, element i for level index i.
  std::vector<eng::Ref<LevelItem>> levels;
  eng::Ref<UIScrollToRect> _scrollToRect;
  /// "{0}/{1}": stars won on open levels and the stars there are.
  eng::Ref<eng::Text> _textStar;

  /// When `levels` is empty: the button template (inactive, under the map content) copied once per
  /// level along the path below.
  eng::Ref<LevelItem> itemTemplate;
  /// The path: buttons `spacing` apart from `startX`, rising and falling by `amplitude` around the
  /// content's middle every `wave` buttons.
  float startX = 220.0f;
  float spacing = 200.0f;
  float amplitude = 170.0f;
  int wave = 6;

  eng::Ref<eng::Button> closeButton;
  eng::Ref<eng::Button> shopButton;
  eng::Ref<eng::Button> wheelButton;

  /// Shows every level: open when reached and playable in this build, its stars, the star total.
  void InitPanel();
  /// Stops the bounce of the current level's button.
  void StopPreviousTween();

 private:
  eng::Routine StartRoutine();
  void PlaceLevels();
};

}  // namespace Tavro
