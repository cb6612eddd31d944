// The daily calendar's payout.
#include "game/ui/menus/DailyRewardsIntegration.h"

#include "engine/core/GameObject.h"
#include "engine/store/StoredSettings.h"
#include "game/data/GameDataHandler.h"
#include "game/data/GameSaver.h"

namespace Tavro {

// Pays out the coins when the daily calendar reports a claim. Start finds the calendar and
// subscribes once; each claim event then adds the day's coins, raises the stored total and saves.
void IntegrationDailyRewards::Start() {
  if (!dailyRewards) dailyRewards = gameObject()->GetComponent<DailyRewards>();
  if (!dailyRewards || _subscribed) return;
  dailyRewards->onPrizeClaimed.Add(this, [this](int day) { OnClaimPrizeDailyRewards(day); });
  _subscribed = true;
}

void IntegrationDailyRewards::OnDestroy() {
  // The handler captures this object, so it must be removed before the object goes away.
  if (dailyRewards) dailyRewards->onPrizeClaimed.RemoveOwner(this);
}

void IntegrationDailyRewards::OnClaimPrizeDailyRewards(int day) {
  const int reward = dailyRewards ? dailyRewards->GetReward(day) : 0;
  // A day without a reward changes neither the coins nor the total.
  if (reward <= 0) return;
  GameDataHandler* data = GameDataHandler::Instance();
  data->IncreaseCoin(reward, "Daily");
  const int total = eng::StoredSettings::GetInt(StoredKeys::kDailyRewardTotal, 0);
  eng::StoredSettings::SetInt(StoredKeys::kDailyRewardTotal, total + reward);
  data->SaveGameProgress();  // commits the coins with the calendar's state
}

}  // namespace Tavro
