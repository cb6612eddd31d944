// GameDataHandler: the one run-time owner of the player's progress — currencies, shot prices, levels,
// stars, skins, the gift track and the leaderboards — with its change events, its save points and
// its reports to the SDK's resource counter. Depends on GameProgress, DesignSheets, LeaderBoardData,
// sdk/core (PersistentSingleton) and sdk/analytics.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "game/Tuning.h"
#include "game/data/GameProgress.h"
#include "game/data/GameRecords.h"
#include "game/data/LeaderBoardData.h"
#include "sdk/core/Holders/SceneSingletons.h"

namespace Tavro {

/// Lives from the first scene on, across scene loads. Loading of the skin collection and the gift
/// record takes the first two frames after activation. Main thread only; events run their
/// listeners synchronously.
class GameDataHandler : public Essentials::Scripts::Tools::PersistentSingleton<GameDataHandler> {
 public:
  /// Number of levels (the saved progress's count).
  static constexpr int MAX_LEVEL = GameProgress::kMaxLevel;
  static constexpr int COIN_MODIFIER = 15;
  /// Seconds of invincibility of a star or gift.
  static constexpr int GODLIKE_DURATION = Tuning::kGodlikeSeconds;
  /// Seconds of invincibility of the ad reward.
  static constexpr int GODLIKE_DURATION_ADS = Tuning::kGodlikeAdsSeconds;
  static constexpr int COIN_PER_ADS = 50;
  static constexpr int FIREBALL_PER_ADS = 5;

  /// Signed change of the coin total.
  static inline eng::Event<int> OnCoinChanged{"OnCoinChanged"};
  /// Amount of charges gained or spent (positive in both cases).
  static inline eng::Event<int> OnFireballChanged{"OnFireballChanged"};
  /// Mushrooms added (a decrease raises nothing).
  static inline eng::Event<int> OnMushroomChanged{"OnMushroomChanged"};
  /// The new skin id.
  static inline eng::Event<int> OnSkinChanged{"OnSkinChanged"};

  std::string KindName() const override { return "GameDataHandler"; }
  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

  /// The trial skin granted for one play, -1 for none; never saved.
  int TemporarySkin = -1;
  /// The skin chosen in the menu for the next play, -1 for none; never saved.
  int SelectedSkin = -1;

  // Currencies. `where` names the source or sink for analytics.
  int GetCoin() const;
  int GetBomb() const;
  int GetMushroom() const;
  void IncreaseCoin(int additional, const std::string& where);
  /// Never leaves coins below 0; the event still carries -minus.
  void DecreaseCoin(int minus, const std::string& where);
  void IncreaseFireball(int additional, const std::string& where);
  /// Takes `minus` charges, or what there is when fewer: the stock never goes below 0; the event and
  /// the resource flow carry the charges taken. false and no change when there is none to take.
  bool DecreaseFireball(int minus, const std::string& where);
  void IncreaseMushroom(int additional, const std::string& where);
  /// Nothing with 0 or fewer mushrooms; raises no event.
  void DecreaseMushroom(int minus, const std::string& where);
  bool IsFireBallForShooting() const;
  bool IsMushroomAvailable() const;

  // Shots paid with coins: 15, 20, 25, 30, 30, ... within one level.
  int GetCoinForShooting() const;
  int GetCoinForNextShoot() const;
  bool IsCoinAvailableForShooting() const;
  void IncreaseShootingCounter();
  void ResetShootingCounter();

  // Levels.
  int GetCurrentLevel() const;
  /// Sets the current level when 0 <= level < 80.
  void SelectLevel(int level);
  void NextLevel();
  void OpenCurrentLevel();
  int GetHighestLevel() const;
  int GetPointAtLevel(int level) const;
  int GetStarsAtLevel(int level) const;
  void SetPointAtLevel(int level, int point);
  void SetStarsAtLevel(int level, int numStars);
  int GetTotalStarsReached() const;
  int GetTotalStars() const;

  // Skins.
  int GetCurrentSkin() const;
  int GetCurrentUsingSkin() const;
  void ResetSelectedSkin();
  void SetCurrentSkin(int skinId);
  bool IsSkinUnlocked(int skinId) const;
  int GetAdsReachedAtSkin(int skinId) const;
  void IncreaseAdsReached(int skinId);
  /// Marks the skin owned, saves the collection, sends the property and event logs.
  void UnlockSkin(int skinId);
  /// The skins on offer: the skin table's records the collection covers (stored entries beyond the
  /// table are kept and saved, not offered).
  int TotalSkins() const;
  /// A random id from 1 to the number of skin records - 1 (owned or not).
  int GetRandomCollectedSkin() const;
  void SaveSkinCollection();

  // Gift track.
  int GetCurrentGift() const;
  void SetNextGiftIndex();
  void SaveGift();

  // Leaderboards.
  /// The stored board of the level, or a newly generated (40..59 rivals, best first) and stored one.
  FakeBoardData GetLevelLeaderBoard(int level);
  void SaveLevelLeaderBoard(const FakeBoardData& data, int level);

  /// Saves the level list and the currencies and commits them. Every save point logs its "... Stored"
  /// line only when the commit succeeded, else an error naming what was not stored.
  void SaveGameProgress();

  /// Whether the skin collection and gift record have been loaded (two frames after activation).
  bool IsLoaded() const { return _loaded; }
  const SkinCollection& skinCollection() const { return _skinCollection; }
  GameProgress& progress() { return _progress; }

 private:
  eng::Routine Load();
  void LoadSkinCollection();
  void LoadGift();

  GameProgress _progress;
  SkinCollection _skinCollection;
  Gift _gift;
  int _shootingCounter = 0;
  bool _loaded = false;
};

}  // namespace Tavro
