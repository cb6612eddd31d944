// The revive offer.
#include "game/ui/hud/RevivePanel.h"

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "game/controller/PlayerController.h"
#include "game/ui/hud/AdService.h"
#include "game/ui/hud/GameMenu.h"
#include "game/ui/hud/PanelManager.h"
#include "game/ui/hud/PausePanel.h"

namespace Tavro {

// Offers a revive after death, then falls back to game over. Enabling the panel freezes time and,
// if a rewarded video is ready, starts a countdown; otherwise game over shows at once. Watching
// the ad stops the countdown, and its result either closes the panel and revives the player or
// restarts a shorter countdown. _counter and _waitingForAd carry the state between the countdown
// and the ad callbacks.
void RevivePanel::Awake() {
  if (watchButton) watchButton->onClick.Add(this, [this] { WatchReward(); });
  if (homeButton) homeButton->onClick.Add(this, [this] { Home(); });
  if (restartButton) restartButton->onClick.Add(this, [this] { Restart(); });
}

void RevivePanel::Start() { Player(); }

// Searches the scene only while the cached reference is empty; the result can still be null, so
// callers check it.
PlayerController* RevivePanel::Player() {
  if (!_playerController) _playerController = eng::FindObjectOfType<PlayerController>();
  return _playerController.get();
}

void RevivePanel::ShowOffer() {
  if (middleArea) middleArea->SetActive(true);
  if (bottomArea) bottomArea->SetActive(false);
  if (titleText) titleText->SetText("Revive?");
}

void RevivePanel::ShowGameOver() {
  if (middleArea) middleArea->SetActive(false);
  if (bottomArea) bottomArea->SetActive(true);
  if (titleText) titleText->SetText("Game Over");
}

void RevivePanel::OnEnable() {
  eng::Time::SetTimeScale(0);
  // Must be set before Counter starts, since the routine shows and counts down this field.
  _counter = kCounts;
  _waitingForAd = false;
  if (AdService::Current().IsRewardedVideoAvailable()) {
    ShowOffer();
    StartCoroutine(Counter());
  } else {
    ShowGameOver();
  }
  if (LevelExit::AdsAllowed()) AdService::Current().ShowBanner("RevivePanel");
  APanel::OnEnable();
}

void RevivePanel::OnDisable() {
  PanelManager* panels = PanelManager::Instance();
  // Both panels freeze time, so closing this one must not restart the game under an open pause
  // panel.
  if (!(panels && panels->IsPanelActive("PausePanel"))) eng::Time::SetTimeScale(1);
  AdService::Current().HideBanner();
}

eng::Routine RevivePanel::Counter() {
  if (counterText) counterText->SetText(std::to_string(_counter));
  while (_counter > 0) {
    co_await eng::RealSeconds{kCountSeconds};
    --_counter;
    if (counterText) counterText->SetText(std::to_string(_counter));
  }
  co_await eng::NextFrame{};
  ShowGameOver();
}

void RevivePanel::WatchReward() {
  PlayerController* player = Player();
  if (!player || !player->CanRevive() || _waitingForAd) return;
  // Stops the countdown so that game over cannot replace the offer while the ad plays.
  StopAllCoroutines();
  // Set before the ad call, because a callback that runs inside it clears the flag and the check
  // after the call relies on that.
  _waitingForAd = true;
  eng::Ref<RevivePanel> self(this);
  AdService::Current().ShowRewardedAds(
      "WatchReward",
      [self] {
        if (self) self->OnRewardSuccess();
      },
      [self] {
        if (self) self->OnRewardFailed();
      });
  // No ad came up and nothing will report back (none ready after all): the offer goes on instead
  // of standing still.
  if (_waitingForAd && !AdService::Current().IsShowingAd()) OnRewardFailed();
}

void RevivePanel::OnRewardSuccess() {
  _waitingForAd = false;
  LevelExit::PlayTap();
  StopAllCoroutines();
  Close();
  if (PlayerController* player = Player()) player->Revive();
  if (GameMenu* hud = GameMenu::TryInstance()) hud->Revive();
}

void RevivePanel::OnRewardFailed() {
  _waitingForAd = false;
  // The panel may have closed while the ad was up; then no countdown is started.
  if (!IsOpen()) return;
  _counter = kCountsAfterFailure;
  ShowOffer();
  // Two running counters would both lower _counter, so any old one ends before the new one starts.
  StopAllCoroutines();
  StartCoroutine(Counter());
}

void RevivePanel::Home() {
  LevelExit::PlayTap();
  StopAllCoroutines();
  Close();
  LevelExit::GoHome();
  if (LevelExit::AdsAllowed()) AdService::Current().ShowInterstitialAd("Revive", nullptr);
}

void RevivePanel::Restart() {
  LevelExit::PlayTap();
  StopAllCoroutines();
  Close();
  if (LevelExit::AdsAllowed()) AdService::Current().ShowInterstitialAd("Revive", nullptr);
  LevelExit::GoLevel();
}

}  // namespace Tavro
