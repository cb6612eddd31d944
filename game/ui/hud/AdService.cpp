// The ad seam: the registered ads manager, or the answers of one with nothing loaded.
#include "game/ui/hud/AdService.h"

#include "game/ui/hud/NPCRewardUI.h"

namespace Tavro {
namespace {

/// What the screens meet before the ads manager exists: nothing is ever ready.
class NothingLoaded final : public AdService {
 public:
  void ShowBanner(const std::string&) override {}
  void HideBanner() override {}
  void ShowInterstitialAd(const std::string&, std::function<void()>) override {}
  bool IsInterstitialAdsAvailable() const override { return false; }
  bool IsRewardedVideoAvailable() const override { return false; }
  void ShowRewardedAds(const std::string&, std::function<void()>, std::function<void()>) override {
    NotifyMessage(kNotReadyMessage);
  }
  bool IsShowingAd() const override { return false; }
};

AdService* g_current = nullptr;

}  // namespace

AdService& AdService::Current() {
  static NothingLoaded none;
  return g_current ? *g_current : none;
}

void AdService::SetCurrent(AdService* service) { g_current = service; }

}  // namespace Tavro
