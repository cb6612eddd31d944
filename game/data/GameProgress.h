// GameProgress: the front over the saved currencies and the level list. Both are loaded once per
// process on first use (with the carry-over from the earlier single-record form) and saved together.
// Depends on GameRecords and GameSaver.
#pragma once

#include <vector>

#include "game/data/GameRecords.h"

namespace Tavro {

/// Record-less front over the process's `Resource` and level list. Every instance sees the same data.
/// Main thread only.
class GameProgress {
 public:
  int coin() const;
  void SetCoin(int value);
  int fireball() const;
  void SetFireball(int value);
  int mushroom() const;
  void SetMushroom(int value);
  int currentLevel() const;
  void SetCurrentLevel(int value);
  /// Highest opened level: the list's length minus one.
  int reachedLevel() const;
  const std::vector<Level>& levels() const;

  /// The entry's value, or 0 when `level` is negative or not opened.
  int GetPointAtLevel(int level) const;
  int GetStarsAtLevel(int level) const;
  /// Stores `point` when the level is opened and `point` >= 1.
  void SetPointAtLevel(int level, int point);
  /// Stores `numStars` when the level is opened and `numStars` >= 0.
  void SetStarsAtLevel(int level, int numStars);
  /// Appends fresh entries until the list has `level` + 1 (nothing for a negative or opened level).
  void OpenLevel(int level);
  /// Sets the current level without any check.
  void SelectLevel(int level);
  /// Current level + 1 (at most 79), and that level opened.
  void NextLevel();
  /// Stores every level entry, commits, stores the currencies, commits again. false when a commit
  /// failed (the values then stay pending in the store for its next commit).
  bool Save();

  /// Number of levels; indices run 0..79.
  static constexpr int kMaxLevel = 80;

  /// Forgets the loaded records so the next use reads the store again (a new process; tests).
  static void ForgetLoaded();
};

}  // namespace Tavro
