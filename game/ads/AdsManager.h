// AdsManager: the game's one access to advertising (bottom banner, interstitials between screens,
// rewarded videos) over the ad-mediation service, reporting each shown ad to the SDK's analytics and
// the attribution service and each impression's revenue to the analytics and attribution services.
// Depends on services (ads, attribution, analytics), integrations (the consent flow), sdk/analytics
// and game/ui/hud (the AdService seam, the toast and the panels).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/ui/hud/AdService.h"
#include "sdk/core/Holders/SceneSingletons.h"
#include "services/ads/AdMediation.h"

namespace Tavro::Services {
class DesktopAdMediation;
}  // namespace Tavro::Services

namespace Tavro {

/// Lives from the first scene on, across scene loads; while it lives it is the registered AdService
/// the screens reach. On its first activation it starts the consent flow, whose
/// end starts the mediation: no ad loads before the player has answered (or the flow failed).
/// One interstitial callback and one pair of rewarded callbacks are pending at a time; a new request
/// replaces them. Main thread only.
class AdsManager final : public Essentials::Scripts::Tools::PersistentSingleton<AdsManager>, public AdService {
 public:
  /// The mediation network named in revenue reports.
  static constexpr const char* kMediationNetwork = "DesktopMediation";
  /// Banners and interstitials show once the highest opened level is at least this (always).
  static constexpr int LEVEL_TO_SHOW = AdService::kLevelToShow;
  /// Seconds (unscaled) a shown ad may take to report that it opened; after that the request ends as
  /// an ad that never came (a rewarded one as failed), so no screen waits for ever.
  static constexpr double kOpenTimeout = 3.0;

  std::string KindName() const override { return "AdsManager"; }

  /// The mediation service's application key (a build setting: 9 lowercase hexadecimal characters);
  /// the only key passed to the service, on every platform.
  std::string mediationAppKey = "5d0e7b2c4";
  /// The second platform's key: carried, not read.
  std::string mediationAppKeyIos = "5d0e7b2c4";

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

  // AdService
  void ShowBanner(const std::string& where) override;
  void HideBanner() override;
  void ShowInterstitialAd(const std::string& where, std::function<void()> onInterstitialClosed) override;
  bool IsInterstitialAdsAvailable() const override;
  bool IsRewardedVideoAvailable() const override;
  void ShowRewardedAds(const std::string& where, std::function<void()> onRewardedComplete,
                       std::function<void()> onRewardedFailed) override;
  bool IsShowingAd() const override { return _showing != Showing::None; }

  /// Opens the toast "NPCReward" with `message` for 2 seconds, `highlight` its highlighted part.
  static void NotifyMessage(const std::string& message, const std::string& highlight = "");

  /// Whether the consent flow has ended and the mediation started.
  bool IsMediationStarted() const { return _mediationStarted; }
  /// The mediation service (null before Awake).
  Services::IAdMediation* mediation() const { return _mediation.get(); }
  /// What the manager and the mediation hold, for the run dump: {"mediationStarted", "consentFlow",
  /// "showing", "pending": {"interstitialClosed", "rewardedComplete", "rewardedFailed"}, "paused",
  /// "mediation": the stand-in's state}.
  nlohmann::json State() const;

 private:
  enum class Showing { None, Interstitial, Rewarded };

  void StartMediation();
  void Subscribe();
  void OnInterstitialOpened();
  void OnInterstitialClosed();
  void OnRewardedOpened();
  void OnRewardedGranted();
  void OnRewardedClosed();
  void OnImpressionDataReady(const Services::ImpressionData& data);
  void ForwardPause();
  void SendAttributionEvent(const std::string& name);

  std::unique_ptr<Services::IAdMediation> _mediation;
  Services::DesktopAdMediation* _desktop = nullptr;  // the same object, for the dump
  bool _mediationStarted = false;
  bool _consentStarted = false;

  bool _isFinishVideo = false;
  std::function<void()> _onInterstitialClosed;
  std::function<void()> _onRewardedComplete;
  std::function<void()> _onRewardedFailed;

  Showing _showing = Showing::None;
  bool _opened = false;    // the shown ad reported that it opened
  double _waitedOpen = 0;  // unscaled seconds since the show without an opened report
  bool _appPaused = false;
  bool _focused = true;
};

/// Registers the AdsManager kind (once per process).
void RegisterAdsKinds();
/// Registers the "ads" dump section for the current World.
void RegisterAdsDiagnostics();

}  // namespace Tavro
