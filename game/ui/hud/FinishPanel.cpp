// The level's result panel.
#include "game/ui/hud/FinishPanel.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "game/data/GameDataHandler.h"
#include "game/ui/TweenExtension.h"
#include "game/ui/hud/AdService.h"
#include "game/ui/hud/GameMenu.h"
#include "game/ui/hud/PausePanel.h"

namespace Tavro {

void FinishPanel::Awake() {
  if (adsButton) adsButton->onClick.Add(this, [this] { WatchAdsx2Coin(); });
  if (homeButton) homeButton->onClick.Add(this, [this] { Home(); });
  if (nextButton) nextButton->onClick.Add(this, [this] { NextLevel(); });
}

void FinishPanel::OnEnable() {
  BindData();
  if (LevelExit::AdsAllowed()) AdService::Current().ShowBanner("FinishPanel");
  APanel::OnEnable();
}

void FinishPanel::OnDisable() { AdService::Current().HideBanner(); }

void FinishPanel::BindData() {
  GameMenu* hud = GameMenu::TryInstance();
  GameDataHandler* data = GameDataHandler::TryInstance();
  // The level this run played (the current level when it was started from the map).
  const int level = hud ? hud->level() : (data ? data->GetCurrentLevel() : 0);
  const int points = hud ? hud->GetPlayingPoint() : 0;
  const int coins = hud ? hud->GetPlayingCoins() : 0;
  // More than three stars in one run count as three.
  const int runStars = std::min(hud ? hud->GetPlayingStars() : 0, GameMenu::kMaxStars);
  TweenExtension::DOTextInt(currentPointTxt.get(), 0, points, kCountSeconds, "");
  int best = data ? data->GetPointAtLevel(level) : 0;
  TweenExtension::DOTextInt(coinTxt.get(), 0, coins, kCountSeconds, "");
  if (best < points) {
    if (data) data->SetPointAtLevel(level, points);
    best = points;
  }
  if (highPointTxt) highPointTxt->SetText(std::to_string(best));
  if (runStars >= 1 && runStars <= static_cast<int>(stars.size()))
    for (int i = 0; i < runStars; ++i)
      if (stars[i]) stars[i]->sprite = goldStar;
  if (data && runStars >= data->GetStarsAtLevel(level)) data->SetStarsAtLevel(level, runStars);
  if (nextButton) nextButton->gameObject()->SetActive(HasNextLevel());
}

void FinishPanel::WatchAdsx2Coin() {
  if (_doubled) return;
  GameMenu* hud = GameMenu::TryInstance();
  const int coins = hud ? hud->GetPlayingCoins() : 0;
  AdService::Current().HideBanner();
  eng::Ref<FinishPanel> self(this);
  AdService::Current().ShowRewardedAds(
      "Adsx2Coin",
      [self, coins] {
        // Paid once, however often the ad reports.
        if (!self || self->_doubled) return;
        self->_doubled = true;
        if (GameDataHandler* data = GameDataHandler::TryInstance()) data->IncreaseCoin(coins, "Adsx2Coin");
        TweenExtension::DOTextInt(self->coinTxt.get(), coins, coins * 2, kCountSeconds, "");
        if (self->adsButton) self->adsButton->interactable = false;
      },
      nullptr);
}

void FinishPanel::ShowInterAds() {
  AdService& ads = AdService::Current();
  ads.HideBanner();
  if (LevelExit::AdsAllowed() && ads.IsInterstitialAdsAvailable()) ads.ShowInterstitialAd("Finish", nullptr);
}

bool FinishPanel::HasNextLevel() const {
  GameMenu* hud = GameMenu::TryInstance();
  const int level = hud ? hud->level() : 0;
  return eng::SceneManager::IsKnown("Level" + std::to_string(level + 1));
}

void FinishPanel::Home() { Leave(false); }

void FinishPanel::NextLevel() {
  // After the last level that has a scene there is no next one to play: home instead of an empty scene.
  Leave(HasNextLevel());
}

void FinishPanel::Leave(bool toNextLevel) {
  if (_leaving) return;
  _leaving = true;
  ShowInterAds();
  LevelExit::PlayTap();
  Close();
  GameDataHandler* data = GameDataHandler::TryInstance();
  GameMenu* hud = GameMenu::TryInstance();
  // A level started directly (not from the map) advances from the level that was played.
  if (data && hud && data->GetCurrentLevel() != hud->level()) data->SelectLevel(hud->level());
  if (data) data->NextLevel();
  if (toNextLevel) {
    if (data) data->SaveGameProgress();
    LevelExit::GoLevel();
  } else {
    LevelExit::GoHome();
  }
}

}  // namespace Tavro
