// The rewarded-ads seam.
#include "game/ads/RewardedAds.h"

#include "game/ui/hud/NPCRewardUI.h"

namespace Tavro::Ads {

namespace {
// Not owned: the provider must clear itself before it is destroyed, or later calls would reach a
// dead object.
IRewardedAds* gProvider = nullptr;
}

IRewardedAds* Current() { return gProvider; }
void SetCurrent(IRewardedAds* provider) { gProvider = provider; }

// Exactly one route is taken: the provider, else `onFailed`, else the toast.
void ShowRewardedAds(std::function<void()> onCompleted, std::function<void()> onFailed, const std::string& where) {
  if (gProvider) {
    gProvider->ShowRewardedAds(std::move(onCompleted), std::move(onFailed), where);
    return;
  }
  if (onFailed) {
    onFailed();
    return;
  }
  NotifyMessage("Ads is not ready! Please wait.");
}

void HideBanner() {
  if (gProvider) gProvider->HideBanner();
}

}  // namespace Tavro::Ads
