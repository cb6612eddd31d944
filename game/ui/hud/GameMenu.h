// GameMenu: the in-level HUD and the conductor of one run of a level: labels, the four in-level ad
// buttons, points from the player's events, the pause, revive and finish panels, and the level logs
// when the run ends. Depends on the panels, the game data handler, the player and the SDK's logs.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/core/Holders/SceneSingletons.h"

namespace Tavro {

class Countdown;
class PlayerController;

/// The heads-up display of a level, reached through GameMenu::Instance() (null, logged, when the
/// level has no HUD; callers then skip). Main thread only.
class GameMenu : public Essentials::Scripts::Tools::HumbleSingleton<GameMenu> {
 public:
  std::string KindName() const override { return "GameMenu"; }

  // Points of a run.
  static constexpr int kPointsEnemy = 100;
  static constexpr int kPointsMushroom = 300;
  static constexpr int kPointsStar = 200;
  /// Stars after the third add nothing and are stored as three.
  static constexpr int kMaxStars = 3;
  static constexpr float kFinishDelay = 1.75f;
  static constexpr float kTutorialDelay = 1.25f;
  static constexpr int kCoinPerAds = 50;
  static constexpr int kFireballPerAds = 5;

  /// Play controls and labels, hidden while the revive offer shows.
  eng::Ref<eng::GameObject> main;
  eng::Ref<Countdown> countdown;
  eng::Ref<eng::Text> levelText, pointText, coinText;
  /// The star images and the sprite of a collected star.
  std::vector<eng::Ref<eng::Image>> stars;
  std::string goldStar = "ui/icon_star";
  /// The in-level rewarded-ad buttons: interactable only while a rewarded ad is ready.
  std::vector<eng::Ref<eng::Button>> adsButtons;
  eng::Ref<eng::Button> pauseButton, adsCoinButton, adsFireballButton, adsPowerButton, adsGodlikeButton;
  /// Where the flying icons of the coin and fireball ads start.
  eng::Ref<eng::GameObject> coinAdsTrans, fireballAdsTrans;
  eng::Ref<eng::GameObject> btnDown;
  /// The shoot button group, whose child label shows the price of a shot.
  eng::Ref<eng::GameObject> payToShoot;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

  // Buttons.
  void OpenPausePanel();
  void OnWatchAdsCoin();
  void OnWatchFireballAds();
  void OnWatchAdsPower();
  void OnWatchGodlikeAds();

  /// Adds points to the run and refreshes the label.
  void UpdatePoint(int point);
  /// Shows the play controls again after a revive.
  void Revive();
  void SetButtonDown(bool shown);
  void SetPayToShoot(bool shown);

  int GetPlayingPoint() const { return _point; }
  int GetPlayingStars() const { return _numStars; }
  int GetPlayingCoins() const { return _totalCoinCollectedInLevel; }
  int point() const { return _point; }
  /// The level index this run plays: the level scene's number when started in one, else the
  /// current level; kept for the logs, whatever scene is active when the HUD goes.
  int level() const { return _level; }
  bool levelPassed() const { return levelPassed_; }
  /// The shown shot price (without markup), for the dump.
  std::string ShotPriceText() const;
  /// Seconds of play measured (the stopwatch stops at the first death and at the finish).
  double PlaySeconds() const;

  // Event handlers (subscribed by the start routine).
  void OnCoinChanged(int value);
  void OnFireBallChange(int fireball);
  void OnPlayerEatStar(eng::Vec3 position);
  void OnPlayerEatMushroom(eng::Vec3 position);
  void OnPlayerKillEnemy(eng::Vec3 position);
  void OnPlayerKillBoss(eng::Vec3 position, int point);
  void OnPlayerDead();
  void OnFinish();
  void OnRewardVideoAvaiable(bool available);

  /// "0007", "12345".
  static std::string Padded(int value);
  /// The level index of a level scene's name ("Level12" gives 12), -1 for any other name.
  static int LevelOfScene(const std::string& sceneName);

 private:
  eng::Routine StartRoutine();
  eng::Routine WaitFinish();
  void BindData();
  void RefreshShootPrice();
  void RefreshPoints();
  /// Freezes the game for an in-level rewarded ad when one is ready, then asks for it; every
  /// outcome (reward, failure, early close, nothing shown) lets the game run again.
  void WatchInLevelAd(const std::string& where, std::function<void()> onSuccess);
  void OnPreWatchAds();
  void AfterAd();
  PlayerController* Player();
  void FloatText(const std::string& text, eng::Vec3 position);
  void StopWatch();
  void SendRunLogs();
  void OnKey(const std::string& key);

  int _numStars = 0;
  int _point = 0;
  int _totalCoinCollectedInLevel = 0;
  int _level = 0;
  bool levelPassed_ = false;
  bool _logsSent = false;
  bool _frozenForAd = false;
  double _watchStart = -1, _watchStop = -1;
  eng::Ref<eng::Text> _textShootPrice;
  eng::Ref<PlayerController> _playerController;
  int _inputListener = 0;
};

}  // namespace Tavro
