// DesktopAdMediation: the ad-mediation SDK's desktop stand-in. Ads load after a delay and may fail as
// services.json says; a shown ad is a full-screen overlay of the engine's UI ("UI/AdMediation"), the
// banner a strip at the bottom of the screen. Depends on engine/core, engine/res, engine/ui.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "services/ServiceSettings.h"
#include "services/ads/AdMediation.h"

namespace eng {
class GameObject;
class Text;
class Image;
class Button;
}  // namespace eng

namespace Tavro::Services {

class ServiceHost;

/// The stand-in. Every delay runs on the engine's unscaled clock (frames of the current World, so a
/// time scale of 0 does not stop an ad and headless runs replay exactly); every random draw comes from
/// its own sequence seeded by `AdSettings::seed`, apart from the game's. The overlay's buttons are
/// clicked by path like any UI (paths below and in docs/services.md). Main thread only.
class DesktopAdMediation : public IAdMediation {
 public:
  /// The UI template of the banner and the full-screen overlay.
  static constexpr const char* kOverlayResource = "UI/AdMediation";
  /// Object paths of the overlay (the template's root is "AdMediation").
  static constexpr const char* kFullScreenPath = "AdMediation/FullScreen";
  static constexpr const char* kClosePath = "AdMediation/FullScreen/Close";
  static constexpr const char* kBannerPath = "AdMediation/Banner";
  /// Canvas order of the overlay: above the game's screens, below the consent dialog.
  static constexpr int kSortingOrder = 1000;

  explicit DesktopAdMediation(AdSettings settings = {});
  ~DesktopAdMediation() override;
  DesktopAdMediation(const DesktopAdMediation&) = delete;
  DesktopAdMediation& operator=(const DesktopAdMediation&) = delete;

  /// Needs a current World: builds the overlay (kept across scene loads) and starts loading a
  /// rewarded video.
  void Init(const std::string& appKey) override;
  void ValidateIntegration() override;
  void LoadBanner(BannerSize size, BannerPosition position) override;
  void DisplayBanner() override;
  void HideBanner() override;
  void LoadInterstitial() override;
  bool IsInterstitialReady() const override;
  void ShowInterstitial(const std::string& placement) override;
  bool IsRewardedVideoAvailable() const override;
  void ShowRewardedVideo(const std::string& placement) override;
  void OnApplicationPause(bool paused) override;

  bool IsInitialized() const { return _initialized; }
  /// The key Init was given.
  const std::string& appKey() const { return _appKey; }
  const AdSettings& settings() const { return _settings; }
  /// Whether a full-screen ad is showing / its close button is shown.
  bool IsShowingAd() const { return _showing.has_value(); }
  bool IsCloseShown() const;
  bool IsBannerShown() const;
  /// What is loaded and what is showing, for the run dump: {"initialized", "banner": {"state",
  /// "shown"}, "interstitial": {"state"}, "rewarded": {"state"}, "showing": null or {"format",
  /// "placement", "elapsed", "completed", "close_shown"}}; states are "idle", "loading", "ready".
  nlohmann::json State() const;

  /// Advances the stand-in's clock by `seconds` (unscaled) and delivers due events. The overlay's
  /// host object calls it every frame.
  void Tick(double seconds);

 private:
  enum class Format { Banner, Interstitial, Rewarded };
  enum class SlotState { Idle, Loading, Ready };
  struct Slot {
    SlotState state = SlotState::Idle;
    double remaining = 0;  // seconds until the load answers (Loading) or is retried (Idle with retry)
    bool retrying = false;
    std::string network;
  };
  struct Showing {
    Format format;
    std::string placement;
    std::string network;
    double elapsed = 0;
    bool completed = false;
  };

  bool Ready(const char* call) const;
  Slot& SlotOf(Format format);
  const AdFormatSettings& SettingsOf(Format format) const;
  void StartLoad(Format format);
  void FinishLoad(Format format);
  void Show(Format format, const std::string& placement);
  void Close();
  void Impression(Format format, const std::string& network);
  void ReportAvailability();
  void Post(std::function<void()> event);
  void BuildOverlay();
  void UpdateOverlay();
  double Uniform();

  AdSettings _settings;
  std::uint64_t _random;
  bool _initialized = false;
  bool _paused = false;
  std::string _appKey;
  Slot _banner, _interstitial, _rewarded;
  bool _bannerWanted = false;
  bool _bannerShown = false;
  std::optional<Showing> _showing;
  std::optional<bool> _reportedAvailability;
  std::vector<std::function<void()>> _events;
  std::uint64_t _impressions = 0;

  eng::Ref<ServiceHost> _host;
  eng::Ref<eng::GameObject> _fullScreen, _bannerStrip, _close;
  eng::Ref<eng::Text> _title, _countdown, _sponsor, _bannerLabel;
  eng::Ref<eng::Image> _progress;
};

}  // namespace Tavro::Services
