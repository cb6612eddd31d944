// IntegrationDailyRewards: pays the coins of a claimed day of the daily calendar and keeps the running
// total "MY_REWARD_KEY". Depends on DailyRewards, game/data and engine/store.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "game/ui/menus/DailyRewards.h"

namespace Tavro {

/// Sits next to the calendar it serves (or is given one). Main thread only.
class IntegrationDailyRewards : public eng::Component {
 public:
  std::string KindName() const override { return "IntegrationDailyRewards"; }

  /// The calendar; the one on this object when unset.
  eng::Ref<DailyRewards> dailyRewards;

  void Start() override;
  void OnDestroy() override;
  /// Adds the day's coins, grows "MY_REWARD_KEY" by them and commits progress and settings at once.
  void OnClaimPrizeDailyRewards(int day);

 private:
  bool _subscribed = false;
};

}  // namespace Tavro
