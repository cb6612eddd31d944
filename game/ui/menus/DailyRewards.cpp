// The daily reward calendar.
#include "game/ui/menus/DailyRewards.h"

#include <ctime>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/store/StoredSettings.h"

namespace Tavro {

namespace {
// Keeps the reward streak as two stored numbers, the last day claimed and its date, and derives
// everything else from them and today's day number. Each query reads the store afresh, so no
// cached copy can go stale. Claim writes both numbers, lets listeners pay the prize, then commits.
// Today comes from a replaceable source held here, or from the local clock when that is empty.
std::function<int()>& TodaySource() {
  static std::function<int()> source;
  return source;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
int DaysFromCivil(int y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the year's end.
  y -= m <= 2 ? 1 : 0;
  // Subtracting 399 makes the division round down for negative years: -1 gives era -1, not 0.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01 the year becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080
  // - 719468 = 0.
  return era * 146097 + static_cast<int>(doe) - 719468;
}
}  // namespace

void DailyRewards::SetTodaySource(std::function<int()> source) { TodaySource() = std::move(source); }

int DailyRewards::LocalDayNumber(std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&t, &local);
  // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
  return DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                       static_cast<unsigned>(local.tm_mday));
}

int DailyRewards::Today() {
  if (TodaySource()) return TodaySource()();
  return LocalDayNumber(eng::Time::Now());
}

DailyRewards::State DailyRewards::Read() {
  State s;
  // Both keys are required; if one is missing, the calendar counts as never claimed.
  if (!eng::StoredSettings::HasKey(kLastRewardKey) || !eng::StoredSettings::HasKey(kLastRewardTimeKey)) return s;
  s.lastDay = eng::StoredSettings::GetInt(kLastRewardKey, 0);
  s.lastDate = eng::StoredSettings::GetInt(kLastRewardTimeKey, 0);
  if (s.lastDay < 1 || s.lastDay > kDays) {
    eng::Debug::LogWarning("DailyRewards: stored day " + std::to_string(s.lastDay) + " is outside 1.." +
                           std::to_string(kDays) + "; the streak starts again");
    s.lastDay = 0;
  }
  // A stored date is kept even with a damaged day, so that date cannot be claimed twice.
  s.claimed = true;
  return s;
}

int DailyRewards::GetReward(int day) const {
  if (day < 1 || day > kDays || rewards.empty()) return 0;
  const std::size_t i = static_cast<std::size_t>(day - 1);
  return i < rewards.size() ? rewards[i] : rewards.back();
}

bool DailyRewards::CanClaim() const {
  const State s = Read();
  return !s.claimed || Today() > s.lastDate;
}

int DailyRewards::CurrentDay() const {
  const State s = Read();
  if (!s.claimed) return 1;
  const int today = Today();
  if (today <= s.lastDate) return s.lastDay > 0 ? s.lastDay : 1;  // claimed today, or clock set back
  // Day 3 claimed yesterday gives 3 % 7 + 1 = 4, and day 7 wraps round to 1.
  if (today == s.lastDate + 1 && s.lastDay > 0) return s.lastDay % kDays + 1;
  return 1;  // a missed day (or a damaged day) starts the streak again
}

int DailyRewards::ClaimedDays() const {
  const State s = Read();
  if (!s.claimed) return 0;
  if (!CanClaim()) return s.lastDay;
  const int next = CurrentDay();
  // While a claim is open, the days before it are the ones taken: next day 4 gives 3, and a
  // restarted streak gives 0.
  return next - 1;
}

int DailyRewards::Claim() {
  if (!CanClaim()) return 0;
  // Read before the writes below, which change what CurrentDay returns.
  const int day = CurrentDay();
  eng::StoredSettings::SetInt(kLastRewardKey, day);
  eng::StoredSettings::SetInt(kLastRewardTimeKey, Today());
  onPrizeClaimed.Invoke(day);
  eng::StoredSettings::Save();
  return day;
}

}  // namespace Tavro
