// The level's gift offer.
#include "game/ui/menus/ClaimItemPanel.h"

#include "engine/core/Time.h"
#include "game/controller/PlayerController.h"
#include "game/ui/feedback/AudioWrapper.h"
#include "game/ui/hud/AdService.h"
#include "game/ui/hud/PanelManager.h"

namespace Tavro {

// Offers an upgrade in exchange for a rewarded ad while the game stands still. Each enabling
// starts a new opening with a fresh claim flag and a delayed cancel button. The ad's completion
// reaches ClaimItem only if the same opening is still up, and ClaimItem then upgrades the linked
// player and closes the panel.
void ClaimItemPanel::Awake() {
  if (btnWatchAds)
    btnWatchAds->onClick.Add(this, [this] {
      AudioWrapper::Instance()->PlaySFX(SFX::Tap);
      WatchAds();
    });
  if (btnCancel)
    btnCancel->onClick.Add(this, [this] {
      AudioWrapper::Instance()->PlaySFX(SFX::Tap);
      Close();
    });
}

void ClaimItemPanel::OnDestroy() {
  if (btnWatchAds) btnWatchAds->onClick.RemoveOwner(this);
  if (btnCancel) btnCancel->onClick.RemoveOwner(this);
}

void ClaimItemPanel::OnEnable() {
  ++_opening;
  _claimed = false;
  APanel::OnEnable();
  StartCoroutine(CancelRoutine());
  eng::Time::SetTimeScale(0.0f);
}

void ClaimItemPanel::OnDisable() {
  PanelManager* panels = PanelManager::Instance();
  // An open pause panel still needs time stopped, so the scale is left alone then.
  if (!panels || !panels->IsPanelActive("PausePanel")) eng::Time::SetTimeScale(1.0f);
}

eng::Routine ClaimItemPanel::CancelRoutine() {
  if (btnCancel) btnCancel->gameObject()->SetActive(false);
  // Real seconds are needed because the time scale is 0 while the panel is open; a game-time wait
  // would not end.
  co_await eng::RealSeconds{kCancelDelay};
  if (btnCancel) btnCancel->gameObject()->SetActive(true);
}

void ClaimItemPanel::LinkToPlayer(PlayerController* player) { _playerController = player; }

void ClaimItemPanel::WatchAds() {
  AdService& ads = AdService::Current();
  if (_claimed || ads.IsShowingAd()) return;  // a second tap while the video plays
  eng::Ref<ClaimItemPanel> self(this);
  // Copied so the callback can compare it later. If the ad starts in opening 1 and the panel is
  // reopened as 2, the late completion finds 1 against 2 and is ignored.
  const int opening = _opening;
  ads.ShowRewardedAds(
      kAdPlacement,
      [self, opening] {
        if (self && self->_opening == opening && self->IsOpen()) self->ClaimItem();
      },
      nullptr);
}

void ClaimItemPanel::ClaimItem() {
  if (_claimed) return;
  // Set before the upgrade so that a repeated call returns early. With no player linked, the panel
  // still closes.
  _claimed = true;
  if (_playerController) {
    _playerController->Upgrade(false);
    _playerController->ActiveHand(true);
  }
  Close();
}

}  // namespace Tavro
