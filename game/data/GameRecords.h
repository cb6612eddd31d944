// GameRecords: the saved records of the player's progress — currencies and current level, the best
// result of each opened level, the earlier single-record form, the skin collection and the gift
// counter. Each has a JSON form (see docs/game-data.md). Depends on RecordJson.
#pragma once

#include <string>
#include <vector>

#include "game/data/RecordJson.h"

namespace Tavro {

/// Currencies and the level played next. A new player has 100 coins and starts at level 0.
struct Resource {
  int coin = 100;
  int fireball = 0;
  int mushroom = 0;
  int currentLevel = 0;

  void WriteJson(RecordJsonObject& out) const;
  void ReadJson(const nlohmann::json& in);
};

/// Best result of one opened level.
struct Level {
  int point = 0;
  int numberOfStarsGot = 0;

  void WriteJson(RecordJsonObject& out) const;
  void ReadJson(const nlohmann::json& in);
};

/// The earlier single-record form of the progress; read only, to carry old installs over.
struct OldGameProcess {
  int coin = 0;
  int fireball = 0;
  int mushroom = 0;
  int currentLevel = 0;
  std::vector<Level> levels;

  void WriteJson(RecordJsonObject& out) const;
  void ReadJson(const nlohmann::json& in);
};

/// One skin's saved state.
struct Skin {
  int adsReached = 0;
  bool isUnlock = false;

  void WriteJson(RecordJsonObject& out) const;
  void ReadJson(const nlohmann::json& in);
};

/// Owned skins, ads watched per skin and the skin in use; one entry per skin id, in id order.
struct SkinCollection {
  int currentSkin = 0;
  std::vector<Skin> skins;

  /// Appends locked entries until there are `total`; a longer list is kept whole (never cut).
  void InitListIfNeeded(int total);
  /// Sets `currentSkin` only when the id is in range.
  void SetCurrentSkin(int skinId);
  /// 0 when out of range.
  int GetAdsReached(int skinId) const;
  /// false when out of range.
  bool IsSkinUnlocked(int skinId) const;
  void IncreaseAdsReached(int skinId);
  void UnlockSkin(int skinId);
  bool InRange(int skinId) const { return skinId >= 0 && skinId < static_cast<int>(skins.size()); }

  void WriteJson(RecordJsonObject& out) const;
  void ReadJson(const nlohmann::json& in);
};

/// Position on the gift track: the index of the next gift.
struct Gift {
  int currentGift = 0;

  void NextGift() { ++currentGift; }

  void WriteJson(RecordJsonObject& out) const;
  void ReadJson(const nlohmann::json& in);
};

}  // namespace Tavro
