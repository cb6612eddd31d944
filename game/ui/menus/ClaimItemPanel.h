// ClaimItemPanel: the level's gift offer ("ClaimItemPanel"): for one rewarded ad the player grows and
// gets the grab hand. The game stands still while it is open; the cancel button shows after 1.5 real
// seconds. Depends on APanel, PanelManager, AdService and the player controller.
#pragma once

#include <string>

#include "engine/ui/Button.h"
#include "game/ui/hud/APanel.h"

namespace Tavro {

class PlayerController;

/// Main thread only.
class ClaimItemPanel : public APanel {
 public:
  std::string KindName() const override { return "ClaimItemPanel"; }

  static constexpr const char* kAdPlacement = "ClaimItem";
  /// Real seconds before the cancel button shows.
  static constexpr float kCancelDelay = 1.5f;

  eng::Ref<eng::Button> btnWatchAds;
  eng::Ref<eng::Button> btnCancel;
  eng::Ref<PlayerController> _playerController;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// The player the claimed item is applied to.
  void LinkToPlayer(PlayerController* player);
  /// Plays the rewarded ad; its completion claims the item once per opening.
  void WatchAds();
  /// Applies the item to the linked player (grown, grab hand), then closes.
  void ClaimItem();

 private:
  eng::Routine CancelRoutine();
  /// Raised with each opening, so a completion of an earlier opening's ad grants nothing.
  int _opening = 0;
  bool _claimed = false;
};

}  // namespace Tavro
