// Registration of the gift screens.
#include "game/ui/menus/GiftPanelModule.h"

#include "engine/res/ComponentRegistry.h"
#include "game/controller/PlayerController.h"
#include "game/ui/hud/APanel.h"
#include "game/ui/menus/ClaimItemPanel.h"
#include "game/ui/menus/DailyRewards.h"
#include "game/ui/menus/DailyRewardsIntegration.h"
#include "game/ui/menus/DailyRewardsPanel.h"
#include "game/ui/menus/GiftPanel.h"
#include "game/ui/menus/GiftSlot.h"
#include "game/ui/menus/NPC.h"

namespace Tavro {

// Makes the gift screens' component types known to the registry, each under a kind name with its
// bindable members. It returns at once when the first kind is already there, so a repeated call
// registers nothing twice. Each field string equals its member's name, and a renamed member needs
// both changed together.
void RegisterGiftKinds() {
  using eng::ComponentRegistry;
  // This one kind stands for the whole group, so it has to stay registered here along with the
  // others; if something else registered it earlier, the rest would be skipped.
  if (ComponentRegistry::Find("DailyRewards")) return;
  ComponentRegistry::Register<DailyRewards>("DailyRewards").Field("rewards", &DailyRewards::rewards);
  ComponentRegistry::Register<IntegrationDailyRewards>("IntegrationDailyRewards")
      .Field("dailyRewards", &IntegrationDailyRewards::dailyRewards);
  // The three panel kinds name APanel as their base; the plain components here have none.
  ComponentRegistry::Register<DailyRewardsPanel>("DailyRewardsPanel")
      .Base<APanel>()
      .Field("dailyRewards", &DailyRewardsPanel::dailyRewards)
      .Field("dayCells", &DailyRewardsPanel::dayCells)
      .Field("claimButton", &DailyRewardsPanel::claimButton)
      .Field("closeButton", &DailyRewardsPanel::closeButton)
      .Field("textStatus", &DailyRewardsPanel::textStatus)
      .Field("targetCoin", &DailyRewardsPanel::targetCoin);
  ComponentRegistry::Register<ClaimItemPanel>("ClaimItemPanel")
      .Base<APanel>()
      .Field("btnWatchAds", &ClaimItemPanel::btnWatchAds)
      .Field("btnCancel", &ClaimItemPanel::btnCancel)
      .Field("_playerController", &ClaimItemPanel::_playerController);
  ComponentRegistry::Register<NPC>("NPC")
      .Field("_animator", &NPC::_animator)
      .Field("_rootToRotate", &NPC::_rootToRotate)
      .Field("_adsCanvas", &NPC::_adsCanvas)
      .Field("_adsButton", &NPC::_adsButton)
      .Field("_goMarker", &NPC::_goMarker);
  ComponentRegistry::Register<GiftSlot>("GiftSlot")
      .Field("quantityText", &GiftSlot::quantityText)
      .Field("highlightGo", &GiftSlot::highlightGo)
      .Field("claimedGo", &GiftSlot::claimedGo)
      .Field("itemIcon", &GiftSlot::itemIcon);
  // The panel's code tests most of these references for null before use, so a member left out of
  // this list would tend to show up as a silent blank or a dead button, not as an error.
  ComponentRegistry::Register<GiftPanel>("GiftPanel")
      .Base<APanel>()
      .Field("slots", &GiftPanel::slots)
      .Field("adsButton", &GiftPanel::adsButton)
      .Field("noteEnd", &GiftPanel::noteEnd)
      .Field("textFireball", &GiftPanel::textFireball)
      .Field("textMushroom", &GiftPanel::textMushroom)
      .Field("targetFireball", &GiftPanel::targetFireball)
      .Field("targetMushroom", &GiftPanel::targetMushroom)
      .Field("targetCoin", &GiftPanel::targetCoin)
      .Field("textCoin", &GiftPanel::textCoin)
      .Field("closeButton", &GiftPanel::closeButton)
      .Field("dailyButton", &GiftPanel::dailyButton);
}

}  // namespace Tavro
