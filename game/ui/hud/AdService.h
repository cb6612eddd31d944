// AdService: what the level's screens ask of the ads manager (game/ads/AdsManager implements it and
// registers itself while it lives). Depends on engine/core events.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace Tavro {

/// The ad calls of the HUD and the level's panels. This is the seam between the screens and the ads
/// manager, not a stand-in: with no manager registered (a level started without the first scene's
/// ads manager, or a test), `Current()` answers as an ads manager with nothing loaded does: no ad is
/// ready, banners and interstitials are skipped, and a rewarded request shows the "not ready" toast
/// and runs neither callback. Main thread only.
class AdService {
 public:
  /// The toast text of a rewarded request when no video is ready.
  static constexpr const char* kNotReadyMessage = "Ads is not ready! Please wait.";
  /// Banners and interstitials show once the highest opened level is at least this.
  static constexpr int kLevelToShow = 0;

  virtual ~AdService() = default;

  virtual void ShowBanner(const std::string& where) = 0;
  virtual void HideBanner() = 0;
  /// Shows an interstitial when one is ready, else asks for one to be loaded (`onClosed` then never runs).
  virtual void ShowInterstitialAd(const std::string& where, std::function<void()> onClosed) = 0;
  virtual bool IsInterstitialAdsAvailable() const = 0;
  virtual bool IsRewardedVideoAvailable() const = 0;
  /// Shows a rewarded video: `onComplete` when it closes after granting its reward, `onFailed` (or,
  /// when empty, the "NotifyPanel" notice) when it closes without. When none is ready: the toast
  /// kNotReadyMessage and neither callback.
  virtual void ShowRewardedAds(const std::string& where, std::function<void()> onComplete,
                               std::function<void()> onFailed) = 0;
  /// Whether an ad is on screen now (a request that ends without showing one leaves this false).
  virtual bool IsShowingAd() const = 0;

  /// Raised with true when a rewarded video becomes available and false when none is.
  static inline eng::Event<bool> OnVideoAvailableChanged;

  /// The registered ads manager, else the answer of a manager with nothing loaded.
  static AdService& Current();
  /// Registers (or, with null, removes) the ads manager; the manager does this while it lives.
  static void SetCurrent(AdService* service);
};

}  // namespace Tavro
