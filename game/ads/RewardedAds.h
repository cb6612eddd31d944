// RewardedAds: the seam through which screens ask for rewarded videos and hide the banner. The ads
// manager registers itself as the current provider; screens call the free functions below.
// Depends on game/ui/hud (the toast shown when no provider is there).
#pragma once

#include <functional>
#include <string>

namespace Tavro {

/// What a screen needs of the ads. Main thread only.
class IRewardedAds {
 public:
  virtual ~IRewardedAds() = default;
  /// Shows a rewarded video for placement `where`: `onCompleted` runs once when it was watched to
  /// the end; `onFailed` (may be empty: the provider's default notice applies) when it could not be
  /// shown. A video closed early runs neither.
  virtual void ShowRewardedAds(std::function<void()> onCompleted, std::function<void()> onFailed,
                               const std::string& where) = 0;
  /// Hides the bottom banner (menu screens that cover it).
  virtual void HideBanner() = 0;
};

namespace Ads {
/// The registered provider, or null (before the ads manager exists).
IRewardedAds* Current();
/// Registers (or, with null, clears) the provider. The provider clears itself when it goes.
void SetCurrent(IRewardedAds* provider);
/// Through the provider; without one, `onFailed` when given, else the toast "Ads is not ready!
/// Please wait." — nothing is granted.
void ShowRewardedAds(std::function<void()> onCompleted, std::function<void()> onFailed, const std::string& where);
/// Through the provider; nothing without one.
void HideBanner();
}  // namespace Ads

}  // namespace Tavro
