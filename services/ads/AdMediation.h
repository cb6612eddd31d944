// AdMediation: the ad-mediation SDK's calls and events as the game's ads use them (banner,
// interstitial, rewarded video, impression data). Depends on engine/core (events).
#pragma once

#include <optional>
#include <string>

#include "engine/core/Event.h"

namespace Tavro::Services {

/// The banner's size: "smart" fits the screen width at the device's standard banner height.
enum class BannerSize { Smart };
/// Where the banner sits on the screen.
enum class BannerPosition { Top, Bottom };

/// What the SDK reports about one shown ad.
struct ImpressionData {
  std::string adNetwork;          ///< the network that filled the ad
  std::string instanceName;       ///< the network's ad instance
  std::string adUnit;             ///< "banner", "interstitial" or "rewarded_video"
  std::optional<double> revenue;  ///< USD for this impression; absent when the network does not say
};

/// The mediation SDK. Every event is raised on the main thread, from the frame after the call that
/// caused it at the earliest (never inside a call), in the order a mediation SDK sends them:
/// a shown interstitial reports opened, its impression, then closed; a rewarded video reports
/// opened, its impression, then rewarded (only when watched to the end) and closed, in the order the
/// SDK is set to (reward before or after the close). Handlers may call the SDK again. Main thread only.
class IAdMediation {
 public:
  virtual ~IAdMediation() = default;

  /// Starts the SDK with the application key. Calls other than Init made before it are refused
  /// (logged) and change nothing.
  virtual void Init(const std::string& appKey) = 0;
  /// Writes the SDK's integration diagnostic to the debug log.
  virtual void ValidateIntegration() = 0;
  /// Loads a banner; it is shown when loaded if DisplayBanner was asked for.
  virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
  /// Shows the loaded banner (or the next one to load); HideBanner hides it.
  virtual void DisplayBanner() = 0;
  virtual void HideBanner() = 0;
  /// Loads an interstitial (no effect while one is loading or ready).
  virtual void LoadInterstitial() = 0;
  virtual bool IsInterstitialReady() const = 0;
  /// Shows the ready interstitial for `placement`; without one it logs and does nothing.
  virtual void ShowInterstitial(const std::string& placement) = 0;
  /// Rewarded videos load by themselves after Init and after each show.
  virtual bool IsRewardedVideoAvailable() const = 0;
  /// Shows the available rewarded video for `placement`; without one it logs and does nothing.
  virtual void ShowRewardedVideo(const std::string& placement) = 0;
  /// The application's pause state: while paused, loads and a shown ad's clock stand still.
  virtual void OnApplicationPause(bool paused) = 0;

  eng::Event<> interstitialOpened;
  eng::Event<> interstitialClosed;
  eng::Event<> rewardedVideoOpened;
  /// The reward was granted; the argument is the placement the video was shown for.
  eng::Event<std::string> rewardedVideoRewarded;
  eng::Event<> rewardedVideoClosed;
  /// A rewarded video became available / stopped being available.
  eng::Event<> rewardedVideoAvailable;
  eng::Event<> rewardedVideoUnavailable;
  /// One per shown ad (banner, interstitial, rewarded video), after its opened report.
  eng::Event<ImpressionData> impressionDataReady;
};

}  // namespace Tavro::Services
