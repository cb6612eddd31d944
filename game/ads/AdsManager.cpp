// AdsManager: consent first, then the mediation; shows, callbacks and impression revenue.
#include "game/ads/AdsManager.h"

#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Diagnostics.h"
#include "engine/core/Time.h"
#include "engine/res/ComponentRegistry.h"
#include "game/ui/hud/NPCRewardUI.h"
#include "game/ui/hud/PanelManager.h"
#include "integrations/analytics/FirebaseInit.h"
#include "integrations/attribution/ZorvinAppsFlyerAndAdjust.h"
#include "integrations/consent/ZorvinUMP.h"
#include "sdk/analytics/ZorvinLogs.h"
#include "services/ServiceSettings.h"
#include "services/ads/DesktopAdMediation.h"
#include "services/attribution/Attribution.h"
#include "services/consent/DesktopConsent.h"

namespace Tavro {

namespace {

// Accepts exactly 9 characters from 0-9 and a-f. "0a1b2c3d" fails on length and "0A1B2C3D4" on its
// capitals.
bool IsAppKey(const std::string& key) {
  if (key.size() != 9) return false;
  for (char c : key)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

void SendAdLog(Zorvin::AdType type, const std::string& where) {
  std::make_shared<Zorvin::ZAdLog>(type, where, std::nullopt)->Send();
}

}  // namespace

// The base class runs first because it settles which object is `_instance`. A duplicate returns at
// the check below, so it creates no mediation and does not replace the registered AdService.
void AdsManager::Awake() {
  PersistentSingleton<AdsManager>::Awake();
  if (_instance.get() != this) return;
  const Services::ServicesSettings settings = Services::ServicesSettings::Load();
  auto desktop = std::make_unique<Services::DesktopAdMediation>(settings.ads);
  // The raw pointer is taken before the move, since `_mediation` only exposes the interface and
  // the dump needs the concrete type's State().
  _desktop = desktop.get();
  _mediation = std::move(desktop);
  // The consent flow this manager starts uses the same settings (read once, so their problems are
  // logged once) and a consent service of its own World.
  Zorvin::ZorvinUMP::UseConsent(std::make_unique<Services::DesktopConsent>(settings.consent));
  AdService::SetCurrent(this);
}

// The flag keeps the consent flow from being started twice, and a duplicate manager never starts
// it.
void AdsManager::Start() {
  if (_instance.get() != this || _consentStarted) return;
  _consentStarted = true;
  // The answer may come after this manager is gone, so the callback holds a Ref and checks it
  // instead of capturing `this`.
  eng::Ref<AdsManager> self(this);
  Zorvin::ZorvinUMP::ShowConsentForm(
      [self] {
        if (AdsManager* manager = self.get()) manager->StartMediation();
      },
      nullptr);
}

// Runs when the consent flow ends. Until `_mediationStarted` is set, the show methods and
// availability checks below refuse, so no request reaches the service before Init.
void AdsManager::StartMediation() {
  if (_mediationStarted || !_mediation) return;
  _mediationStarted = true;
  // A malformed key is only logged; Init still receives it.
  if (!IsAppKey(mediationAppKey))
    eng::Debug::LogError("AdsManager: mediationAppKey \"" + mediationAppKey +
                         "\" is not 9 lowercase hexadecimal characters; the mediation may refuse it");
  _mediation->Init(mediationAppKey);
  _mediation->ValidateIntegration();
  _mediation->LoadBanner(Services::BannerSize::Smart, Services::BannerPosition::Bottom);
  _mediation->LoadInterstitial();
  Subscribe();
  // Pause and focus changes that came before the start were only stored, so the current state is
  // handed over now.
  ForwardPause();
}

// Each handler is added with this manager as owner, which is the key OnDestroy removes it by. A
// handler added here needs its RemoveOwner there.
void AdsManager::Subscribe() {
  Services::IAdMediation& m = *_mediation;
  m.interstitialClosed.Add(this, [this] { OnInterstitialClosed(); });
  m.interstitialOpened.Add(this, [this] { OnInterstitialOpened(); });
  m.rewardedVideoClosed.Add(this, [this] { OnRewardedClosed(); });
  m.rewardedVideoOpened.Add(this, [this] { OnRewardedOpened(); });
  m.rewardedVideoRewarded.Add(this, [this](const std::string&) { OnRewardedGranted(); });
  // The two availability reports are passed on through the shared OnVideoAvailableChanged event,
  // so listeners need no access to the mediation.
  m.rewardedVideoAvailable.Add(this, [] { OnVideoAvailableChanged.Invoke(true); });
  m.rewardedVideoUnavailable.Add(this, [] { OnVideoAvailableChanged.Invoke(false); });
  m.impressionDataReady.Add(this, [this](const Services::ImpressionData& data) { OnImpressionDataReady(data); });
}

// Handlers capture `this`, so they are removed while the mediation still exists, before it is
// released.
void AdsManager::OnDestroy() {
  if (_mediation) {
    Services::IAdMediation& m = *_mediation;
    m.interstitialClosed.RemoveOwner(this);
    m.interstitialOpened.RemoveOwner(this);
    m.rewardedVideoClosed.RemoveOwner(this);
    m.rewardedVideoOpened.RemoveOwner(this);
    m.rewardedVideoRewarded.RemoveOwner(this);
    m.rewardedVideoAvailable.RemoveOwner(this);
    m.rewardedVideoUnavailable.RemoveOwner(this);
    m.impressionDataReady.RemoveOwner(this);
  }
  // Clears the registration only if it is this object's own; a destroyed duplicate leaves the live
  // manager registered.
  if (&AdService::Current() == this) AdService::SetCurrent(nullptr);
  _mediation.reset();
  // Pointed into the object just released, so it must not outlive it.
  _desktop = nullptr;
}

void AdsManager::Update() {
  // An ad asked for that never reports opening (the service refused it, or it never came): the
  // request ends as if it closed unwatched, so no screen waits on it.
  if (_showing == Showing::None || _opened || _appPaused || !_focused) return;
  // Only foreground time counts: 2 seconds waited, then 10 in the background, leaves 1 more second
  // before the 3 second limit. Unscaled time keeps the count running when the game's time scale is
  // zero.
  _waitedOpen += eng::Time::unscaledDeltaTime();
  if (_waitedOpen < kOpenTimeout) return;
  eng::Debug::LogWarning("AdsManager: the ad asked for did not open; the request ends without it");
  // `_showing` is left set here because the close handlers ignore a call that does not match it;
  // they reset it themselves.
  if (_showing == Showing::Interstitial) {
    OnInterstitialClosed();
  } else {
    // With the flag down, OnRewardedClosed takes the failure path, so a video that never opened
    // grants nothing.
    _isFinishVideo = false;
    OnRewardedClosed();
  }
}

// ---- application state

void AdsManager::OnApplicationPause(bool paused) {
  _appPaused = paused;
  ForwardPause();
}

void AdsManager::OnApplicationFocus(bool focused) {
  // On the desktop a window without focus is a game in the background: the shown ad's clock stops
  // with it, so a video is not watched to its end unseen.
  _focused = focused;
  ForwardPause();
}

// Either cause is enough to pause: regaining focus while the application is still paused keeps the
// ads paused. Before the mediation starts nothing is sent; StartMediation calls this again.
void AdsManager::ForwardPause() {
  if (_mediationStarted && _mediation) _mediation->OnApplicationPause(_appPaused || !_focused);
}

// ---- banner

void AdsManager::ShowBanner(const std::string& /*where*/) {
  // A request made before the mediation starts is ignored and not remembered.
  if (_mediationStarted) _mediation->DisplayBanner();
}

void AdsManager::HideBanner() {
  if (_mediationStarted) _mediation->HideBanner();
}

// ---- interstitial

bool AdsManager::IsInterstitialAdsAvailable() const { return _mediationStarted && _mediation->IsInterstitialReady(); }

// Shows a loaded interstitial and keeps the callback for OnInterstitialClosed. The callback
// belongs to an accepted request only, so a caller that must continue either way has to check
// availability first.
void AdsManager::ShowInterstitialAd(const std::string& where, std::function<void()> onInterstitialClosed) {
  if (!_mediationStarted) return;
  // One ad at a time, of either type. A refused request just asks for a load, and its callback is
  // neither stored nor run.
  if (!_mediation->IsInterstitialReady() || IsShowingAd()) {
    _mediation->LoadInterstitial();
    return;
  }
  // Each accepted request starts its own wait: Update counts from zero until the opened report
  // arrives.
  _showing = Showing::Interstitial;
  _opened = false;
  _waitedOpen = 0;
  _mediation->ShowInterstitial(where);
  SendAttributionEvent("af_inters_show");
  _onInterstitialClosed = std::move(onInterstitialClosed);
  SendAdLog(Zorvin::AdType::Interstitial, where);
}

// The report stops the timeout only while an interstitial is the current request; the attribution
// event is sent in either case.
void AdsManager::OnInterstitialOpened() {
  if (_showing == Showing::Interstitial) _opened = true;
  SendAttributionEvent("af_inters_displayed");
}

void AdsManager::OnInterstitialClosed() {
  if (_showing != Showing::Interstitial) return;  // a report for an ad this request already ended
  // Cleared before the callback runs, so that the callback may itself ask for an ad without being
  // refused by IsShowingAd.
  _showing = Showing::None;
  // The next interstitial is requested as soon as this one ends, since showing needs one that is
  // already loaded.
  _mediation->LoadInterstitial();
  // Called through a copy, so a callback that asks for another interstitial can replace the member
  // while it is still running.
  if (auto closed = _onInterstitialClosed) closed();
}

// ---- rewarded video

bool AdsManager::IsRewardedVideoAvailable() const {
  return _mediationStarted && _mediation->IsRewardedVideoAvailable();
}

// Accepts a request only when a video is ready and no ad is showing. Otherwise the player sees the
// toast and neither callback runs. An accepted request ends in OnRewardedClosed, which picks one
// of the two callbacks.
void AdsManager::ShowRewardedAds(const std::string& where, std::function<void()> onRewardedComplete,
                                 std::function<void()> onRewardedFailed) {
  if (!IsRewardedVideoAvailable() || IsShowingAd()) {
    NotifyMessage(kNotReadyMessage);
    return;
  }
  _onRewardedComplete = std::move(onRewardedComplete);
  if (onRewardedFailed) {
    _onRewardedFailed = std::move(onRewardedFailed);
  } else {
    // Without a failure callback the default opens "NotifyPanel". The panel manager is looked up
    // when the failure happens, as it may be absent by then.
    _onRewardedFailed = [] {
      if (PanelManager* panels = PanelManager::Instance()) panels->OpenPanel("NotifyPanel");
    };
  }
  // The request's state and callbacks are complete before the service is called, so a report that
  // arrives during the call already finds them.
  _isFinishVideo = false;
  _showing = Showing::Rewarded;
  _opened = false;
  _waitedOpen = 0;
  _mediation->ShowRewardedVideo(where);
  SendAttributionEvent("af_rewarded_show");
  SendAdLog(Zorvin::AdType::Reward, where);
}

// Ends the timeout in the same way as for interstitials, and only for a rewarded request.
void AdsManager::OnRewardedOpened() {
  if (_showing == Showing::Rewarded) _opened = true;
  SendAttributionEvent("af_rewarded_displayed");
}

// Only marks the video as watched; the reward itself is given when the video closes.
void AdsManager::OnRewardedGranted() {
  // A reward reported after its video closed finds no request: it grants nothing.
  if (_showing == Showing::Rewarded) _isFinishVideo = true;
}

// Ends the request once: a second close report finds `_showing` at None and returns. Granted then
// closed runs `complete`; closed without a grant runs `failed`.
void AdsManager::OnRewardedClosed() {
  if (_showing != Showing::Rewarded) return;
  _showing = Showing::None;
  // Both are forgotten before either runs: a callback may ask for the next video.
  auto complete = std::move(_onRewardedComplete);
  auto failed = std::move(_onRewardedFailed);
  _onRewardedComplete = nullptr;
  _onRewardedFailed = nullptr;
  // Read and reset before the callbacks, because a new request made inside one uses the same flag.
  const bool finished = _isFinishVideo;
  _isFinishVideo = false;
  if (finished) {
    if (complete) complete();
  } else if (failed) {
    failed();
  }
}

// ---- impressions

void AdsManager::OnImpressionDataReady(const Services::ImpressionData& data) {
  // An impression without a revenue figure is not reported to either service.
  if (!data.revenue) return;
  const double revenue = *data.revenue;
  // Revenue goes through the program's one analytics and attribution SDKs, so their settings and
  // the collection switch apply to the ads' events as to every other.
  Zorvin::Integrations::FirebaseInit::Sdk().LogEvent("ad_impression", {{"ad_platform", std::string(kMediationNetwork)},
                                                                       {"ad_source", data.adNetwork},
                                                                       {"ad_unit_name", data.instanceName},
                                                                       {"ad_format", data.adUnit},
                                                                       {"currency", std::string("USD")},
                                                                       {"value", revenue}});
  eng::Debug::LogError("AdsManager > OnImpressionDataReadyEvent logAdRevenue");
  {
    // The ad source that filled the impression goes in `network`, the mediation's constant name in
    // `mediationNetwork`. Amount and currency match the analytics event above.
    Services::AdRevenue r;
    r.network = data.adNetwork;
    r.mediationNetwork = kMediationNetwork;
    r.amount = revenue;
    r.currency = "USD";
    r.extra = {{"ad_unit_name", data.instanceName}, {"ad_format", data.adUnit}};
    Zorvin::Integrations::ZorvinAppsFlyerAndAdjust::Sdk().LogAdRevenue(r);
  }
}

void AdsManager::SendAttributionEvent(const std::string& name) {
  Zorvin::Integrations::ZorvinAppsFlyerAndAdjust::Sdk().SendEvent(name);
}

void AdsManager::NotifyMessage(const std::string& message, const std::string& highlight) {
  Tavro::NotifyMessage(message, highlight);
}

// ---- dump

nlohmann::json AdsManager::State() const {
  // Indexed by the Showing enum's value, so the order must follow the enum. The slot for None is
  // null and is not read, because None is handled separately below.
  static const char* const kShowing[] = {nullptr, "interstitial", "rewarded"};
  nlohmann::json out;
  out["mediationStarted"] = _mediationStarted;
  // `_consentStarted` stays true after the flow ends, so the mediation flag has to be tested
  // first.
  out["consentFlow"] = _mediationStarted ? "ended" : _consentStarted ? "running" : "not started";
  out["showing"] =
      _showing == Showing::None ? nlohmann::json(nullptr) : nlohmann::json(kShowing[static_cast<int>(_showing)]);
  out["pending"] = {{"interstitialClosed", static_cast<bool>(_onInterstitialClosed)},
                    {"rewardedComplete", static_cast<bool>(_onRewardedComplete)},
                    {"rewardedFailed", static_cast<bool>(_onRewardedFailed)}};
  out["paused"] = _appPaused || !_focused;
  // Null for a manager that has not created its mediation or has already released it.
  out["mediation"] = _desktop ? _desktop->State() : nlohmann::json(nullptr);
  return out;
}

void RegisterAdsKinds() {
  using eng::ComponentRegistry;
  // Makes a repeated call harmless: the kind is registered only if it is not found.
  if (ComponentRegistry::Find("AdsManager")) return;
  ComponentRegistry::Register<AdsManager>("AdsManager")
      .Field("mediationAppKey", &AdsManager::mediationAppKey)
      .Field("mediationAppKeyIos", &AdsManager::mediationAppKeyIos);
}

void RegisterAdsDiagnostics() {
  // The manager is looked up each time the section is written, so the dump follows whichever
  // instance exists and shows null without one.
  eng::Diagnostics::RegisterSection("ads", [] {
    AdsManager* manager = AdsManager::TryInstance();
    return manager ? manager->State() : nlohmann::json(nullptr);
  });
}

}  // namespace Tavro
