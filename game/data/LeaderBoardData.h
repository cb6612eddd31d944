// LeaderBoardData: the per-level leaderboard records (generated rivals) and their name and score
// generators. Depends on RecordJson and the engine's random source.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "game/data/RecordJson.h"

namespace Tavro {

/// One rival (or the player) on a leaderboard. `avatar` indexes the picture "Profile/{0}".
struct FakePlayerData {
  int avatar = 0;
  std::string name;
  int score = 0;

  FakePlayerData() = default;
  /// A rival for a level: avatar 0..11, a generated name, a score from the level's range.
  explicit FakePlayerData(int level);
  /// A rival with a given score: avatar 0..9 and a generated name.
  FakePlayerData(int level, int score);
  /// A named entry with avatar 0.
  FakePlayerData(std::string name, int score);

  void WriteJson(RecordJsonObject& out) const;
  void ReadJson(const nlohmann::json& in);
};

/// One level's board, highest score first when generated.
struct FakeBoardData {
  std::vector<FakePlayerData> datas;

  void WriteJson(RecordJsonObject& out) const;
  void ReadJson(const nlohmann::json& in);
};

/// Rival names drawn from a fixed list of 285 given names.
class NameGenerator {
 public:
  static constexpr std::size_t kNameCount = 285;
  /// A uniformly random entry of the list.
  static std::string GetName();
  static const std::array<const char*, kNameCount>& FirstNames();
};

/// Rival scores drawn from a per-level range.
class ScoreGenerator {
 public:
  static constexpr int kRangeCount = 40;
  /// Uniform in [min, max) of the range at min(level, 39), rounded down to a multiple of 100.
  static int GetScore(int level);
  /// The (minimum, maximum) pair used for a level index.
  static std::pair<int, int> RangeOf(int level);
};

}  // namespace Tavro
