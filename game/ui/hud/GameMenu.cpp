// The in-level HUD: labels, points, the in-level ads, the run's panels and logs.
#include "game/ui/hud/GameMenu.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/controller/PlayerController.h"
#include "game/data/GameDataHandler.h"
#include "game/ui/feedback/AudioWrapper.h"
#include "game/ui/feedback/FloatingText.h"
#include "game/ui/feedback/ResourceFlyManager.h"
#include "game/ui/hud/AdService.h"
#include "game/ui/hud/Countdown.h"
#include "game/ui/hud/PanelManager.h"
#include "game/ui/menus/TutorialServices.h"
#include "sdk/analytics/ZorvinLogs.h"

namespace Tavro {
namespace {

// Runs the in-level HUD from its creation to the end of the run. Awake fixes the level and binds
// the input, then Start's coroutine fills the labels and subscribes to player, data and ad events,
// whose handlers update points, coins, stars and prices. Death and finish stop the play clock and
// open their panels through the PanelManager. Rewarded ads share one path that freezes time and
// releases it again, and OnDestroy sends the run's logs and undoes a freeze still in force.
GameDataHandler* Data() { return GameDataHandler::TryInstance(); }

void Tap() {
  if (auto* audio = AudioWrapper::TryInstance()) audio->PlaySFX(SFX::Tap);
}

}  // namespace

std::string GameMenu::Padded(int value) {
  std::string s = std::to_string(value);
  // 7 becomes "0007", while 12345 and negative values stay as they are.
  if (value >= 0 && s.size() < 4) s.insert(0, 4 - s.size(), '0');
  return s;
}

int GameMenu::LevelOfScene(const std::string& sceneName) {
  // Accepts "Level" followed by one to four digits, so the stoi below cannot fail or overflow.
  // "Level12" gives 12; "Level" and "LevelBoss" give -1.
  if (sceneName.rfind("Level", 0) != 0 || sceneName.size() == 5 || sceneName.size() > 9) return -1;
  for (std::size_t i = 5; i < sceneName.size(); ++i)
    if (sceneName[i] < '0' || sceneName[i] > '9') return -1;
  return std::stoi(sceneName.substr(5));
}

void GameMenu::Awake() {
  HumbleSingleton::Awake();
  // The run's level is fixed when the HUD is made: the level scene's number, else the current level.
  eng::Scene* scene = gameObject()->scene();
  _level = scene ? LevelOfScene(scene->name()) : -1;
  if (_level < 0) _level = Data() ? Data()->GetCurrentLevel() : 0;
  // Ties a button to a member function with this HUD as the owner; buttons that are not set are
  // skipped.
  auto bind = [this](const eng::Ref<eng::Button>& b, void (GameMenu::*fn)()) {
    if (b) b->onClick.Add(this, [this, fn] { (this->*fn)(); });
  };
  bind(pauseButton, &GameMenu::OpenPausePanel);
  bind(adsCoinButton, &GameMenu::OnWatchAdsCoin);
  bind(adsFireballButton, &GameMenu::OnWatchFireballAds);
  bind(adsPowerButton, &GameMenu::OnWatchAdsPower);
  bind(adsGodlikeButton, &GameMenu::OnWatchGodlikeAds);
  // The listener is kept by its handle and removed in OnDestroy. The Ref guards against a key
  // event that arrives when the HUD is gone.
  _inputListener = eng::Input::Listen([ref = eng::Ref<GameMenu>(this)](const eng::InputEvent& e) {
    if (ref && e.kind == eng::InputEvent::Kind::Key) ref->OnKey(e.name);
  });
}

void GameMenu::Start() { StartCoroutine(StartRoutine()); }

eng::Routine GameMenu::StartRoutine() {
  BindData();
  // Unscaled time keeps running while the time scale is 0, so seconds spent frozen count as play
  // time too.
  _watchStart = eng::Time::unscaledTime();
  if (countdown) countdown->Begin();
  // The handlers are added before the tutorial delay below, so events during that wait already
  // reach the HUD.
  GameDataHandler::OnCoinChanged.Add(this, [this](int v) { OnCoinChanged(v); });
  GameDataHandler::OnFireballChanged.Add(this, [this](int v) { OnFireBallChange(v); });
  PlayerController::OnEatStar.Add(this, [this](eng::Vec3 p) { OnPlayerEatStar(p); });
  PlayerController::OnKillEnemy.Add(this, [this](eng::Vec3 p) { OnPlayerKillEnemy(p); });
  PlayerController::OnEatMushRoom.Add(this, [this](eng::Vec3 p) { OnPlayerEatMushroom(p); });
  PlayerController::OnPlayerDead.Add(this, [this] { OnPlayerDead(); });
  PlayerController::OnKillBoss.Add(this, [this](eng::Vec3 p, int points) { OnPlayerKillBoss(p, points); });
  // Bound to this HUD's lifetime, so the next level's HUD never meets this one's handler.
  PlayerController::OnFinishGame.Add(this, [this] { OnFinish(); });
  AdService::OnVideoAvailableChanged.Add(this, [this](bool available) { OnRewardVideoAvaiable(available); });
  // The event reports only changes, so the current state is read once to set the ad buttons
  // correctly from the start.
  OnRewardVideoAvaiable(AdService::Current().IsRewardedVideoAvailable());
  co_await eng::Seconds{kTutorialDelay};
  TutorialServices::InitTutorialIfNeeded();
}

void GameMenu::BindData() {
  GameDataHandler* data = Data();
  if (coinText) coinText->SetText(Padded(data ? data->GetCoin() : 0));
  if (levelText) levelText->SetText("LEVEL: " + std::to_string(_level + 1));
  if (payToShoot && !_textShootPrice) _textShootPrice = payToShoot->GetComponentInChildren<eng::Text>(true);
  // Reset before the price label is written, so the label reflects the new run's state.
  if (data) data->ResetShootingCounter();
  RefreshShootPrice();
  RefreshPoints();
}

void GameMenu::RefreshShootPrice() {
  GameDataHandler* data = Data();
  if (!_textShootPrice || !data) return;
  // The label has two forms: the number of fireballs left when shots use them, else the coin price
  // with a minus sign, in red when the coins do not cover it.
  if (data->IsFireBallForShooting()) {
    _textShootPrice->SetText(std::to_string(data->GetBomb()) + " <sprite=0>");
    _textShootPrice->color = eng::Color(1, 1, 1, 1);
  } else {
    _textShootPrice->SetText("-" + std::to_string(data->GetCoinForShooting()) + " <sprite=1>");
    _textShootPrice->color = data->IsCoinAvailableForShooting() ? eng::Color(1, 1, 1, 1) : eng::Color(1, 0, 0, 1);
  }
}

void GameMenu::RefreshPoints() {
  if (pointText) pointText->SetText(Padded(_point));
}

std::string GameMenu::ShotPriceText() const { return _textShootPrice ? _textShootPrice->PlainText() : std::string(); }

void GameMenu::OnCoinChanged(int value) {
  GameDataHandler* data = Data();
  // The argument is the change, not the balance. Only gains add to the run's total, so spending
  // never lowers it; the label reads the balance from the data handler.
  if (value > 0) {
    _totalCoinCollectedInLevel += value;
    AudioWrapper::Instance()->PlaySFX(SFX::EatCoin);
  }
  if (coinText && data) coinText->SetText(Padded(data->GetCoin()));
  // A spend rewrites the price only while shots are paid in coins; otherwise the label is showing
  // the fireball count and must be left alone.
  if (value < 0 && data && !data->IsFireBallForShooting() && _textShootPrice) {
    _textShootPrice->SetText("-" + std::to_string(data->GetCoinForNextShoot()) + " <sprite=1>");
    _textShootPrice->color = data->IsCoinAvailableForShooting() ? eng::Color(1, 1, 1, 1) : eng::Color(1, 0, 0, 1);
  }
}

void GameMenu::OnFireBallChange(int fireball) {
  if (fireball > 0 && _textShootPrice) _textShootPrice->color = eng::Color(1, 1, 1, 1);
  RefreshShootPrice();
}

void GameMenu::FloatText(const std::string& text, eng::Vec3 position) {
  if (auto* floating = FloatingText::TryInstance()) floating->Spawn(text, position, 0.75f, 0.5f);
}

void GameMenu::OnPlayerEatStar(eng::Vec3 position) {
  ++_numStars;
  // A star beyond kMaxStars is still counted, but it brings no points, floating text or icon.
  if (_numStars > kMaxStars) return;
  // Repaints from the first icon each time, bounded by the list's size in case fewer icons are set
  // than stars were eaten.
  for (int i = 0; i < _numStars && i < static_cast<int>(stars.size()); ++i)
    if (stars[i]) stars[i]->sprite = goldStar;
  _point += kPointsStar;
  FloatText(std::to_string(kPointsStar), position);
  RefreshPoints();
}

void GameMenu::OnPlayerEatMushroom(eng::Vec3 position) {
  _point += kPointsMushroom;
  FloatText(std::to_string(kPointsMushroom), position);
  RefreshPoints();
}

void GameMenu::OnPlayerKillEnemy(eng::Vec3 position) {
  _point += kPointsEnemy;
  FloatText(std::to_string(kPointsEnemy), position);
  RefreshPoints();
}

void GameMenu::OnPlayerKillBoss(eng::Vec3 position, int point) {
  _point += point;
  FloatText(std::to_string(point), position);
  RefreshPoints();
}

void GameMenu::UpdatePoint(int point) {
  _point += point;
  RefreshPoints();
}

void GameMenu::StopWatch() {
  // A negative mark means "not set". The first stop after the start wins, so later calls from
  // other end-of-run paths leave the time unchanged.
  if (_watchStart >= 0 && _watchStop < 0) _watchStop = eng::Time::unscaledTime();
}

double GameMenu::PlaySeconds() const {
  if (_watchStart < 0) return 0;
  // Until the watch is stopped this gives the time elapsed so far.
  return (_watchStop >= 0 ? _watchStop : eng::Time::unscaledTime()) - _watchStart;
}

void GameMenu::OnPlayerDead() {
  StopWatch();
  if (main) main->SetActive(false);
  if (PanelManager* panels = PanelManager::Instance()) panels->OpenPanel("RevivePanel");
}

void GameMenu::Revive() {
  if (main) main->SetActive(true);
}

void GameMenu::OnFinish() { StartCoroutine(WaitFinish()); }

eng::Routine GameMenu::WaitFinish() {
  if (auto* audio = AudioWrapper::TryInstance()) audio->JustStopMusic();
  co_await eng::Seconds{kFinishDelay};
  // Set before the panel opens: the panel reads the run as finished.
  levelPassed_ = true;
  StopWatch();
  if (PanelManager* panels = PanelManager::Instance()) panels->OpenPanel("FinishPanel");
}

void GameMenu::OnRewardVideoAvaiable(bool available) {
  for (auto& b : adsButtons)
    if (b) b->interactable = available;
}

void GameMenu::SetButtonDown(bool shown) {
  if (btnDown) btnDown->SetActive(shown);
}

void GameMenu::SetPayToShoot(bool shown) {
  if (payToShoot) payToShoot->SetActive(shown);
}

void GameMenu::OpenPausePanel() {
  Tap();
  if (PanelManager* panels = PanelManager::Instance()) panels->OpenPanel("PausePanel");
}

void GameMenu::OnApplicationPause(bool paused) {
  // No pause panel opens once the level is passed or while an ad is on screen.
  if (paused && !levelPassed_ && !AdService::Current().IsShowingAd())
    if (PanelManager* panels = PanelManager::Instance()) panels->OpenPanel("PausePanel");
}

void GameMenu::OnApplicationFocus(bool focused) {
  // On the desktop a window left during a level pauses it, as a phone's background does.
  if (!focused) OnApplicationPause(true);
}

void GameMenu::OnKey(const std::string& key) {
  PanelManager* panels = PanelManager::Instance();
  // Once the level is passed, keys are ignored, so the pause panel cannot open over the result.
  if (!panels || levelPassed_) return;
  const bool pauseOpen = panels->IsPanelActive("PausePanel");
  if (key == "P" || key == "p") {
    if (!pauseOpen) OpenPausePanel();
  } else if (key == "Escape") {
    // Back: closes the pause panel, or opens it during play; the revive and finish panels have
    // their own way out.
    if (pauseOpen) {
      Tap();
      panels->GetPanel("PausePanel")->Close();
    } else if (panels->OpenPanelNames().empty()) {
      OpenPausePanel();
    }
  }
}

// ---- in-level ads

PlayerController* GameMenu::Player() {
  // The search runs only while the Ref is empty; after that the found player is reused.
  if (!_playerController) _playerController = eng::FindObjectOfType<PlayerController>();
  return _playerController.get();
}

void GameMenu::OnPreWatchAds() {
  // Freezes only when a video is ready. _frozenForAd records that the ad path stopped time, so
  // AfterAd releases nothing it did not freeze.
  if (AdService::Current().IsRewardedVideoAvailable()) {
    eng::Time::SetTimeScale(0);
    _frozenForAd = true;
  }
}

void GameMenu::AfterAd() {
  // Makes repeated calls harmless: an ad callback and the check at the end of WatchInLevelAd may
  // both get here.
  if (!_frozenForAd) return;
  _frozenForAd = false;
  // The ad froze the game; it runs again unless a panel that freezes it is up (a pause opened by
  // leaving the window during the ad).
  PanelManager* panels = PanelManager::Instance();
  const bool held = panels && (panels->IsPanelActive("PausePanel") || panels->IsPanelActive("RevivePanel"));
  if (!held) eng::Time::SetTimeScale(1);
}

// Common path of the four reward buttons: freeze, request the video, then unfreeze on success, on
// failure or when no ad came up. onSuccess runs only when the video granted its reward.
void GameMenu::WatchInLevelAd(const std::string& where, std::function<void()> onSuccess) {
  OnPreWatchAds();
  eng::Ref<GameMenu> self(this);
  AdService::Current().ShowRewardedAds(
      where,
      [self, onSuccess] {
        if (!self) return;
        // Releases the freeze before the reward is applied, so the reward's effects start with
        // time running unless a panel holds it.
        self->AfterAd();
        onSuccess();
      },
      [self] {
        if (self) self->AfterAd();  // nothing granted
      });
  // No ad came up (not ready after all, or it failed at once): nothing will report back.
  if (!AdService::Current().IsShowingAd()) AfterAd();
}

void GameMenu::OnWatchAdsCoin() {
  eng::Ref<GameMenu> self(this);
  WatchInLevelAd("in_game_coin_ads", [self] {
    // The amount paid is kCoinPerAds. The 15 icons are only for show, and are skipped when the fly
    // manager or the start point is missing.
    if (auto* data = Data()) data->IncreaseCoin(kCoinPerAds, "WatchAdsCoin");
    if (auto* fly = ResourceFlyManager::TryInstance(); fly && self && self->coinAdsTrans)
      fly->SpawnResource(ResourceFlyManager::kCoin, 15, self->coinAdsTrans->transform()->position());
  });
}

void GameMenu::OnWatchFireballAds() {
  eng::Ref<GameMenu> self(this);
  WatchInLevelAd("in_game_fireball_ads", [self] {
    // As with coins, the data handler gets the real amount and the 5 icons do not depend on it.
    if (auto* data = Data()) data->IncreaseFireball(kFireballPerAds, "WatchAdsFireball");
    if (auto* fly = ResourceFlyManager::TryInstance(); fly && self && self->fireballAdsTrans)
      fly->SpawnResource(ResourceFlyManager::kFireball, 5, self->fireballAdsTrans->transform()->position());
  });
}

void GameMenu::OnWatchAdsPower() {
  eng::Ref<GameMenu> self(this);
  WatchInLevelAd("in_game_power_ads", [self] {
    // The player is looked up when the reward arrives, not when the button is tapped, and nothing
    // happens if there is none by then.
    if (PlayerController* p = self ? self->Player() : nullptr) p->Upgrade(false);
  });
}

void GameMenu::OnWatchGodlikeAds() {
  eng::Ref<GameMenu> self(this);
  WatchInLevelAd("in_game_godlike_ads", [self] {
    // Same late lookup as for the power reward.
    if (PlayerController* p = self ? self->Player() : nullptr) p->TransformGod(true);
  });
}

// ---- end of the run

void GameMenu::SendRunLogs() {
  // One run is logged once, however many paths call this.
  if (_logsSent) return;
  _logsSent = true;
  // Stops the clock if nothing has yet, so the duration read next is final.
  StopWatch();
  const int seconds = static_cast<int>(std::trunc(PlaySeconds()));
  // Logs count levels from 1: _level 2 is logged as level 3.
  const int logged = _level + 1;
  const Zorvin::LevelStatus status = levelPassed_ ? Zorvin::LevelStatus::Pass : Zorvin::LevelStatus::Fail;
  std::make_shared<Zorvin::ZLevelLog>(logged, "DIFFICULTY_NORMAL", status, Zorvin::LogSpan(seconds), std::nullopt)
      ->Send();
  // Only a passed level enters the funnel. For _level 2 the step is named "PassLevel3" and its
  // index is 2.
  if (levelPassed_)
    std::make_shared<Zorvin::ZFunnelLog>("LevelFunnel", "PassLevel" + std::to_string(logged), logged - 1, std::nullopt)
        ->Send();
}

void GameMenu::OnDestroy() {
  // Covers runs left before the end, which are logged as failed because levelPassed_ is still
  // false.
  SendRunLogs();
  if (_inputListener) eng::Input::Unlisten(_inputListener);
  _inputListener = 0;
  // Leaving the level while an ad held the game frozen must not leave the next scene frozen.
  if (_frozenForAd) eng::Time::SetTimeScale(1);
}

}  // namespace Tavro
