// DesktopAdMediation: loads on timers, the shown ad's clock, the overlay, and events in SDK order.
#include "services/ads/DesktopAdMediation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/res/Instantiate.h"
#include "engine/res/Prefab.h"
#include "engine/res/Resources.h"
#include "engine/ui/UI.h"
#include "services/ServiceHost.h"

namespace Tavro::Services {

namespace {

// The index is the integer value of a Format, so this order must match that enum; there is no
// range check. The strings also go out as ImpressionData::adUnit.
const char* UnitName(int format) {
  static const char* const kNames[] = {"banner", "interstitial", "rewarded_video"};
  return kNames[format];
}

// Indexed by the integer value of a SlotState, so a new or moved state must be mirrored here. Only
// the State() snapshot uses these names.
const char* StateName(int state) {
  static const char* const kNames[] = {"idle", "loading", "ready"};
  return kNames[state];
}

// SplitMix64: a small generator whose sequence is the same on every platform and library.
std::uint64_t Next(std::uint64_t& state) {
  // Unsigned overflow wraps here by design. Only this line changes the state; the steps below
  // scramble a copy, so equal seeds replay equal sequences.
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// A timer counts down in steps of frame lengths; a small tolerance keeps a 1-second delay at 60
// frames from running one frame late because of rounding.
constexpr double kTimerTolerance = 1e-6;

// Gives null both when the path does not exist and when the object lacks the component, so a
// prefab may leave out parts and callers must check.
template <class T>
T* Child(eng::GameObject* root, const char* path) {
  auto* t = root->transform()->Find(path);
  return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

}  // namespace

// The seed is read from _settings because the parameter has already been moved from. This relies
// on _settings being declared before _random.
DesktopAdMediation::DesktopAdMediation(AdSettings settings) : _settings(std::move(settings)), _random(_settings.seed) {}

// The button listener and the host's tick both capture this object, so both are removed before it
// goes away; otherwise a later click or frame would call into a dead object.
DesktopAdMediation::~DesktopAdMediation() {
  if (auto* close = _close.get())
    if (auto* button = close->GetComponent<eng::Button>()) button->onClick.Clear();
  if (auto* host = _host.get()) {
    host->tick = nullptr;
    eng::Destroy(host->gameObject());
  }
}

// Keeps the top 53 bits and scales by 2^-53, which gives [0, 1) and never 1. So a rate of 0 never
// passes a "draw < rate" test and a rate of 1 always does.
double DesktopAdMediation::Uniform() { return static_cast<double>(Next(_random) >> 11) * 0x1.0p-53; }

bool DesktopAdMediation::Ready(const char* call) const {
  if (!_initialized) eng::Debug::LogWarning(std::string("ads: ") + call + " before Init; ignored");
  return _initialized;
}

DesktopAdMediation::Slot& DesktopAdMediation::SlotOf(Format format) {
  return format == Format::Banner ? _banner : format == Format::Interstitial ? _interstitial : _rewarded;
}

const AdFormatSettings& DesktopAdMediation::SettingsOf(Format format) const {
  return format == Format::Banner         ? _settings.banner
         : format == Format::Interstitial ? _settings.interstitial
                                          : _settings.rewarded;
}

void DesktopAdMediation::Init(const std::string& appKey) {
  if (_initialized) {
    eng::Debug::LogWarning("ads: Init called again; ignored");
    return;
  }
  // Returns before _initialized is set, so Init can be called again once a world is running.
  if (!eng::World::TryCurrent()) {
    eng::Debug::LogError("ads: Init needs a running world; ignored");
    return;
  }
  _initialized = true;
  _appKey = appKey;
  // Must come before the first load: it installs the host tick that counts the load timers down
  // and delivers the events.
  BuildOverlay();
  eng::Debug::Log("ads: mediation started (desktop stand-in)");
  StartLoad(Format::Rewarded);
}

void DesktopAdMediation::ValidateIntegration() {
  if (!Ready("ValidateIntegration")) return;
  eng::Debug::Log("ads: integration check: desktop stand-in, app key " +
                  std::string(_appKey.empty() ? "missing" : "set") + ", overlay " +
                  (_host ? "built" : "missing (resource " + std::string(kOverlayResource) + ")") + ", networks " +
                  std::to_string(_settings.networks.size()));
}

// Both arguments are ignored here. A banner slot never leaves Ready once filled, so later calls
// change nothing.
void DesktopAdMediation::LoadBanner(BannerSize /*size*/, BannerPosition /*position*/) {
  if (!Ready("LoadBanner")) return;
  StartLoad(Format::Banner);
}

// Records the wish even when nothing is loaded; FinishLoad then shows the banner as soon as it
// arrives. Hiding leaves the slot Ready, so showing it again is immediate and counts a new
// impression.
void DesktopAdMediation::DisplayBanner() {
  if (!Ready("DisplayBanner")) return;
  _bannerWanted = true;
  if (_banner.state == SlotState::Ready && !_bannerShown) {
    _bannerShown = true;
    Impression(Format::Banner, _banner.network);
  }
  UpdateOverlay();
}

void DesktopAdMediation::HideBanner() {
  if (!Ready("HideBanner")) return;
  _bannerWanted = false;
  _bannerShown = false;
  UpdateOverlay();
}

void DesktopAdMediation::LoadInterstitial() {
  if (!Ready("LoadInterstitial")) return;
  StartLoad(Format::Interstitial);
}

bool DesktopAdMediation::IsInterstitialReady() const { return _interstitial.state == SlotState::Ready; }

bool DesktopAdMediation::IsRewardedVideoAvailable() const { return _rewarded.state == SlotState::Ready; }

void DesktopAdMediation::ShowInterstitial(const std::string& placement) {
  if (!Ready("ShowInterstitial")) return;
  Show(Format::Interstitial, placement);
}

void DesktopAdMediation::ShowRewardedVideo(const std::string& placement) {
  if (!Ready("ShowRewardedVideo")) return;
  Show(Format::Rewarded, placement);
}

// Only stores the flag. Tick reads it to freeze load timers, retry waits and the ad clock, while
// events already queued still go out.
void DesktopAdMediation::OnApplicationPause(bool paused) { _paused = paused; }

// A slot waiting for a retry is Idle too, so an explicit load request cuts that wait short and
// starts the full loadDelay at once.
void DesktopAdMediation::StartLoad(Format format) {
  Slot& slot = SlotOf(format);
  if (slot.state != SlotState::Idle) return;
  slot.state = SlotState::Loading;
  slot.retrying = false;
  slot.remaining = SettingsOf(format).loadDelay;
}

void DesktopAdMediation::FinishLoad(Format format) {
  Slot& slot = SlotOf(format);
  const AdFormatSettings& s = SettingsOf(format);
  // Always two draws per answer, so one setting's change does not shift every later draw.
  const bool failed = Uniform() < s.failureRate;
  // The fill rate counts only among attempts that did not fail: with failureRate 0.1 and fillRate
  // 0.8, about 0.9 * 0.8 = 72% of loads succeed.
  const bool filled = Uniform() < s.fillRate;
  const char* unit = UnitName(static_cast<int>(format));
  if (failed || !filled) {
    eng::Debug::Log(std::string("ads: ") + unit + " load failed (" + (failed ? "load error" : "no fill") + ")");
    // Back to Idle rather than a failed state, so that StartLoad accepts the next attempt.
    slot.state = SlotState::Idle;
    // The SDK retries banners and rewarded videos by itself; interstitials wait for the next request.
    if (format != Format::Interstitial) {
      slot.retrying = true;
      slot.remaining = _settings.retryDelay;
    }
    if (format == Format::Rewarded) ReportAvailability();
    return;
  }
  // A third draw, made only for a filled load. With two networks a draw of 0.7 gives 1.4, cut to
  // index 1, the second network.
  const auto pick = static_cast<std::size_t>(Uniform() * static_cast<double>(_settings.networks.size()));
  slot.network = _settings.networks[std::min(pick, _settings.networks.size() - 1)];
  slot.state = SlotState::Ready;
  eng::Debug::Log(std::string("ads: ") + unit + " loaded (" + slot.network + ")");
  if (format == Format::Rewarded) ReportAvailability();
  if (format == Format::Banner && _bannerWanted && !_bannerShown) {
    _bannerShown = true;
    Impression(Format::Banner, slot.network);
  }
  UpdateOverlay();
}

// Reports changes only, so repeated calls in the same state post nothing. The value is captured
// now, so a later change before delivery does not alter this event.
void DesktopAdMediation::ReportAvailability() {
  const bool available = _rewarded.state == SlotState::Ready;
  if (_reportedAvailability == available) return;
  _reportedAvailability = available;
  Post([this, available] { (available ? rewardedVideoAvailable : rewardedVideoUnavailable).Invoke(); });
}

// Interstitials and rewarded videos share the one _showing record, so only one can be open at a
// time; the banner is independent of it.
void DesktopAdMediation::Show(Format format, const std::string& placement) {
  Slot& slot = SlotOf(format);
  const char* unit = UnitName(static_cast<int>(format));
  if (_showing) {
    eng::Debug::LogWarning(std::string("ads: ") + unit + " asked for while an ad is showing; ignored");
    return;
  }
  if (slot.state != SlotState::Ready) {
    eng::Debug::LogWarning(std::string("ads: no ") + unit + " ready for \"" + placement + "\"; nothing shown");
    return;
  }
  // The ad is used up before anything is reported, so ReportAvailability sees it gone. For a
  // rewarded video the queue gets unavailable (if that is news), opened, then the impression.
  slot.state = SlotState::Idle;
  _showing = Showing{format, placement, slot.network};
  if (format == Format::Rewarded) {
    ReportAvailability();
    Post([this] { rewardedVideoOpened.Invoke(); });
  } else {
    Post([this] { interstitialOpened.Invoke(); });
  }
  Impression(format, slot.network);
  UpdateOverlay();
}

void DesktopAdMediation::Close() {
  if (!_showing) return;
  // Copied because the reset on the next line destroys the record, while its format, placement and
  // completed flag are still needed.
  const Showing shown = *_showing;
  _showing.reset();
  if (shown.format == Format::Interstitial) {
    Post([this] { interstitialClosed.Invoke(); });
  } else {
    // A video closed early has completed == false and earns nothing. In BeforeClose mode Tick has
    // already posted the reward when the video ended, so it must not be posted again here.
    const bool afterClose = shown.completed && _settings.rewardOrder == RewardOrder::AfterClose;
    Post([this] { rewardedVideoClosed.Invoke(); });
    if (afterClose) Post([this, p = shown.placement] { rewardedVideoRewarded.Invoke(p); });
    // The next rewarded video starts loading at the close, not at the show.
    StartLoad(Format::Rewarded);
  }
  UpdateOverlay();
}

void DesktopAdMediation::Impression(Format format, const std::string& network) {
  ImpressionData data;
  data.adNetwork = network;
  data.adUnit = UnitName(static_cast<int>(format));
  data.instanceName = network + "_" + data.adUnit;
  const AdFormatSettings& s = SettingsOf(format);
  // Both draws are made even when the revenue is left out, so that the missing rate does not shift
  // later draws. Example: a banner range of 0.0005 to 0.002 with draw 0.3333 gives 0.00099995,
  // rounded to 0.001.
  const bool missing = Uniform() < _settings.revenueMissingRate;
  const double draw = Uniform();
  // Revenue to a millionth of a dollar, as networks report it; the rounded value prints alike everywhere.
  if (!missing) data.revenue = std::round((s.revenueMin + (s.revenueMax - s.revenueMin) * draw) * 1e6) / 1e6;
  ++_impressions;
  Post([this, data] { impressionDataReady.Invoke(data); });
}

// Queues the event for Tick instead of raising it, which keeps handlers from running inside the
// SDK call that caused it.
void DesktopAdMediation::Post(std::function<void()> event) { _events.push_back(std::move(event)); }

// Runs load timers first, then the shown ad's clock, then the overlay, and delivers the queue
// last. Delivery also happens while paused or on a zero-length frame.
void DesktopAdMediation::Tick(double seconds) {
  if (!_paused && seconds > 0) {
    for (Format format : {Format::Banner, Format::Interstitial, Format::Rewarded}) {
      Slot& slot = SlotOf(format);
      // Skips slots with no timer running. The same remaining field serves the load delay and the
      // retry wait, which never overlap.
      if (slot.state != SlotState::Loading && !slot.retrying) continue;
      slot.remaining -= seconds;
      if (slot.remaining > kTimerTolerance) continue;
      if (slot.state == SlotState::Loading) {
        FinishLoad(format);
      } else {
        // The end of a retry wait only starts a new load. With the defaults, the next answer comes
        // about 5 + 1 = 6 seconds after a failure.
        slot.retrying = false;
        StartLoad(format);
      }
    }
    if (_showing && !_showing->completed) {
      const AdFormatSettings& s = SettingsOf(_showing->format);
      _showing->elapsed += seconds;
      if (_showing->elapsed + kTimerTolerance >= s.videoLength) {
        // Pinned to the exact length so the countdown and progress bar end cleanly. The completed
        // flag then stops the clock, and the ad stays open until closed.
        _showing->elapsed = s.videoLength;
        _showing->completed = true;
        // In this mode the reward is posted when the video ends, not at the close, so it is always
        // queued ahead of the closed event.
        if (_showing->format == Format::Rewarded && _settings.rewardOrder == RewardOrder::BeforeClose)
          Post([this, p = _showing->placement] { rewardedVideoRewarded.Invoke(p); });
        // Without an overlay nobody could close the ad: it closes itself when it ends.
        if (!_close) Close();
      }
    }
    UpdateOverlay();
  }
  // Handlers may call the SDK, which may post further events: they go out in this same pass.
  for (std::size_t i = 0; i < _events.size(); ++i) {
    // Moved out before the call because a handler may post more events; growing the vector would
    // relocate the function while it runs. The loop rereads size() for the same reason.
    auto event = std::move(_events[i]);
    event();
  }
  _events.clear();
}

// Decides both whether the button is visible and whether a click counts. By default an
// interstitial can be closed after 3 of its 5 seconds, a rewarded video at once, though leaving
// early forfeits the reward.
bool DesktopAdMediation::IsCloseShown() const {
  if (!_showing) return false;
  const AdFormatSettings& s = _showing->format == Format::Interstitial ? _settings.interstitial : _settings.rewarded;
  return _showing->completed || _showing->elapsed + kTimerTolerance >= s.closeAfter;
}

bool DesktopAdMediation::IsBannerShown() const { return _bannerShown; }

// A snapshot that changes nothing. The "showing" key is always present, null when no full-screen
// ad is open, and elapsed is rounded to milliseconds.
nlohmann::json DesktopAdMediation::State() const {
  auto slot = [](const Slot& s) { return nlohmann::json{{"state", StateName(static_cast<int>(s.state))}}; };
  nlohmann::json out;
  out["initialized"] = _initialized;
  out["banner"] = slot(_banner);
  out["banner"]["shown"] = _bannerShown;
  out["interstitial"] = slot(_interstitial);
  out["rewarded"] = slot(_rewarded);
  out["impressions"] = _impressions;
  if (_showing) {
    out["showing"] = {{"format", UnitName(static_cast<int>(_showing->format))},
                      {"placement", _showing->placement},
                      {"elapsed", std::round(_showing->elapsed * 1000.0) / 1000.0},
                      {"completed", _showing->completed},
                      {"close_shown", IsCloseShown()}};
  } else {
    out["showing"] = nullptr;
  }
  return out;
}

void DesktopAdMediation::BuildOverlay() {
  auto prefab = eng::Resources::Load<eng::Prefab>(kOverlayResource);
  if (!prefab) {
    eng::Debug::LogError(std::string("ads: no overlay (resource ") + kOverlayResource +
                         "); ads show without a picture and close themselves when they end");
    // A bare host is still needed, because its tick drives the loads, the ad clock and the events.
    _host = ServiceHost::Create("AdMediation");
  } else {
    auto* root = eng::Instantiate(prefab);
    if (auto* canvas = root->GetComponent<eng::Canvas>()) canvas->sortingOrder = kSortingOrder;
    _host = ServiceHost::Attach(root);
    if (auto* t = root->transform()->Find("FullScreen")) _fullScreen = t->gameObject();
    if (auto* t = root->transform()->Find("Banner")) _bannerStrip = t->gameObject();
    if (auto* b = Child<eng::Button>(root, "FullScreen/Close")) {
      _close = b->gameObject();
      // The click checks the rule again instead of trusting the button's visibility. After a close
      // no ad is showing, so a second click does nothing.
      b->onClick.Add(root, [this] {
        if (IsCloseShown()) Close();
      });
    }
    _title = Child<eng::Text>(root, "FullScreen/Title");
    _countdown = Child<eng::Text>(root, "FullScreen/Countdown");
    _sponsor = Child<eng::Text>(root, "FullScreen/Sponsor");
    _progress = Child<eng::Image>(root, "FullScreen/Progress/Fill");
    _bannerLabel = Child<eng::Text>(root, "Banner/Label");
  }
  _host->tick = [this](double seconds) { Tick(seconds); };
  UpdateOverlay();
}

// Redraws everything from the current state, so it can be called after any change and as often as
// needed. Overlay parts that were not found are skipped.
void DesktopAdMediation::UpdateOverlay() {
  if (auto* strip = _bannerStrip.get()) {
    strip->SetActive(_bannerShown);
    if (_bannerLabel && _bannerShown) _bannerLabel->text = "Ad  -  " + _banner.network + "  -  your game here";
  }
  if (auto* screen = _fullScreen.get()) screen->SetActive(_showing.has_value());
  // The full-screen texts may keep old values here, since their parent was just hidden; they are
  // rewritten when the next ad opens.
  if (!_showing) return;
  const bool rewarded = _showing->format == Format::Rewarded;
  const AdFormatSettings& s = rewarded ? _settings.rewarded : _settings.interstitial;
  // Rounds up so that the count reaches 0 only at the end: 5 s long with 1.2 s elapsed leaves 3.8
  // and shows 4. The tolerance keeps a rounding error just above 3 from showing 4.
  const int left = static_cast<int>(std::ceil(std::max(0.0, s.videoLength - _showing->elapsed) - kTimerTolerance));
  if (_title) _title->text = rewarded ? "Rewarded video" : "Advertisement";
  if (_sponsor) _sponsor->text = "Ad by " + _showing->network;
  if (_countdown) {
    if (!_showing->completed)
      _countdown->text = (rewarded ? "Reward in " : "Ad ends in ") + std::to_string(left) + " s";
    else
      _countdown->text = rewarded ? "Reward earned! Close to collect." : "Thanks for watching";
  }
  if (_progress) _progress->fillAmount = static_cast<float>(std::clamp(_showing->elapsed / s.videoLength, 0.0, 1.0));
  if (auto* close = _close.get()) close->SetActive(IsCloseShown());
}

}  // namespace Tavro::Services
