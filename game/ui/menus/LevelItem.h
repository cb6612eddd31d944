// LevelItem: one level's button on the level map: its number, whether it is open, its stars, and the
// bounce that marks the current level. Depends on engine/ui, engine/tween, game/data, the panels.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tavro {

/// Main thread only.
class LevelItem : public eng::Component {
 public:
  std::string KindName() const override { return "LevelItem"; }
  /// Binds the button on the same object to Select.
  void Awake() override;
  void OnDestroy() override;

  /// Sprite of an open level's button (the closed look is the template's own sprite).
  std::string unlockSprite;
  /// The three star images; a won star takes `goldStar`.
  std::vector<eng::Ref<eng::Image>> stars;
  std::string goldStar;
  /// The level number label (shown only when open) and the padlock (shown only when closed).
  eng::Ref<eng::Text> txtLevel;
  eng::Ref<eng::GameObject> lockIcon;

  /// Shows level `level` (an index), open or not, with `numStars` stars.
  void Init(int level, bool unlock, int numStars);
  /// Nothing for a closed level; otherwise makes it the current level and opens its info panel.
  void Select();
  /// Bounces the button up by 10 and back, for ever (the current-level mark).
  void Tween();
  /// Stops the bounce where it stands.
  void StopTween();

  int level() const { return _level; }
  bool unlocked() const { return _unlock; }
  int starCount() const { return _stars; }

  bool _unlock = false;
  int _level = 0;
  int _stars = 0;
};

}  // namespace Tavro
