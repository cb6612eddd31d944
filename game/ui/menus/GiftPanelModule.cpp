// Registration of the gift screens.
#include "game/ui/menus/GiftPanelModule.h"

#include "engine/res/ComponentRegistry.h"
#include "game/ui/hud/APanel.h"
#include "game/ui/menus/DailyRewards.h"
#include "game/ui/menus/DailyRewardsIntegration.h"
#include "game/ui/menus/DailyRewardsPanel.h"

namespace Tavro {

void RegisterGiftKinds() {
  using eng::ComponentRegistry;
  if (ComponentRegistry::Find("DailyRewards")) return;
  ComponentRegistry::Register<DailyRewards>("DailyRewards").Field("rewards", &DailyRewards::rewards);
  ComponentRegistry::Register<IntegrationDailyRewards>("IntegrationDailyRewards")
      .Field("dailyRewards", &IntegrationDailyRewards::dailyRewards);
  ComponentRegistry::Register<DailyRewardsPanel>("DailyRewardsPanel")
      .Base<APanel>()
      .Field("dailyRewards", &DailyRewardsPanel::dailyRewards)
      .Field("dayCells", &DailyRewardsPanel::dayCells)
      .Field("claimButton", &DailyRewardsPanel::claimButton)
      .Field("closeButton", &DailyRewardsPanel::closeButton)
      .Field("textStatus", &DailyRewardsPanel::textStatus)
      .Field("targetCoin", &DailyRewardsPanel::targetCoin);
}

}  // namespace Tavro
