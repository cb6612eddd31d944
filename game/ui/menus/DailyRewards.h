// DailyRewards: the 7-day reward calendar of the menu. One claim per local calendar day; the streak
// and the clock rules are in docs/daily-rewards.md. State lives in the engine's stored settings under
// "LastReward" and "LastRewardTime". Depends on engine/core and engine/store.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Tavro {

/// The calendar's state and its claim. Main thread only.
class DailyRewards : public eng::Component {
 public:
  std::string KindName() const override { return "DailyRewards"; }

  static constexpr int kDays = 7;
  static constexpr const char* kLastRewardKey = "LastReward";
  static constexpr const char* kLastRewardTimeKey = "LastRewardTime";

  /// Coins paid on days 1..7 of the streak (template-set; missing days pay the last entry).
  std::vector<int> rewards{25, 30, 40, 50, 60, 75, 120};

  /// Raised with the day (1..7) of a claim, after the claim is stored and before it is committed.
  eng::Event<int> onPrizeClaimed;

  /// The local calendar day now, as days since 1970-01-01. Tests replace it; empty restores the
  /// default (eng::Time::Now in local time).
  static void SetTodaySource(std::function<int()> source);
  static int Today();
  /// The local calendar day of a time point, as days since 1970-01-01.
  static int LocalDayNumber(std::chrono::system_clock::time_point when);

  /// Coins of `day` (1..7); 0 outside.
  int GetReward(int day) const;
  /// The streak day a claim today pays (1..7), or, when today is already claimed, the claimed day.
  int CurrentDay() const;
  /// Whether today can be claimed: never claimed, or the clock is past the last claimed day.
  bool CanClaim() const;
  /// Days of the current streak already claimed, 0..7 (what the calendar shows as taken).
  int ClaimedDays() const;
  /// Claims today: stores the day and the date, raises onPrizeClaimed, commits the stored settings.
  /// Returns the day claimed, or 0 (nothing changes) when today cannot be claimed.
  int Claim();

 private:
  struct State {
    int lastDay = 0;       // streak day of the last claim, 0 = never
    int lastDate = 0;      // local day number of the last claim
    bool claimed = false;  // whether a claim was ever stored
  };
  static State Read();
};

}  // namespace Tavro
