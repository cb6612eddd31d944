// DesktopAttribution: attribution calls as JSON lines, and the conversion data of the settings.
#include "services/attribution/DesktopAttribution.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonLimits.h"
#include "engine/core/World.h"
#include "services/ServiceHost.h"

namespace Tavro::Services {

namespace {

// A new install id in the SDK's shape: "<milliseconds>-<19 digits>".
std::string NewAttributionInstallId() {
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  std::random_device device;
  // Both bounds have 19 digits, so no padding is needed; the upper one exceeds a signed 64-bit
  // integer but fits an unsigned one (about 1.8e19).
  std::uniform_int_distribution<unsigned long long> digits(1000000000000000000ULL, 9999999999999999999ULL);
  return std::to_string(ms) + "-" + std::to_string(digits(device));
}

}  // namespace

DesktopAttribution::DesktopAttribution(AttributionSettings settings)
    : _settings(std::move(settings)), _writer("attribution") {}

DesktopAttribution::~DesktopAttribution() {
  // The tick captures this, so it is detached before Destroy and cannot call into a dead object if
  // the host lives on for a while.
  if (auto* host = _host.get()) {
    host->tick = nullptr;
    eng::Destroy(host->gameObject());
  }
}

// Only kept here: the id reaches the file through InitSDK's init line, so it has to be set before
// the first InitSDK to be recorded.
void DesktopAttribution::SetCustomerUserId(const std::string& id) { _customerUserId = id; }

void DesktopAttribution::InitSDK(const std::string& devKey, const std::string& appId, IConversionListener* listener) {
  // Set before the once-only check, so a repeated InitSDK can still swap or unset the listener.
  _listener = listener;
  if (_initialized) return;
  _initialized = true;
  const std::string file = eng::Application::persistentDataPath() + "/" + kInstallFile;
  // No file is the normal first run and logs nothing; only a file that opens but lacks the
  // expected shape is reported.
  if (std::ifstream in(file); in) {
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json state;
    const std::string why = eng::TryParseBoundedJson(text.str(), state, eng::JsonLimits{4096, 2});
    // A missing id defaults to null, which fails is_string; is_object comes first because value()
    // throws on other JSON types.
    if (why.empty() && state.is_object() && state.value("id", nlohmann::json()).is_string()) {
      _id = state["id"].get<std::string>();
      _launched = state.value("launched", false);
    } else {
      eng::Debug::LogError(file + ": not an install file (expected {\"id\": text, \"launched\": bool}" +
                           (why.empty() ? "" : "; " + why) + "); a new install id is made");
    }
  }
  // Covers a missing file, a rejected one and a stored empty id; saving right away lets the next
  // run find the same id.
  if (_id.empty()) {
    _id = NewAttributionInstallId();
    SaveInstall();
  }
  if (devKey.empty()) eng::Debug::LogWarning("attribution: initialised without a developer key");
  // The developer key is a secret of the build: the line says only whether one was given.
  _writer.Write("init", {{"app_id", appId}, {"dev_key_set", !devKey.empty()}, {"customer_user_id", _customerUserId}});
}

void DesktopAttribution::StartSDK() {
  if (!_initialized) {
    eng::Debug::LogWarning("attribution: StartSDK before InitSDK is ignored");
    return;
  }
  if (_started) return;
  // Set even if no world turns up below: a second StartSDK returns early and does not try again.
  _started = true;
  _writer.Write("start", {{"appsflyer_id", _id}});
  if (!_host && eng::World::TryCurrent()) {
    _host = ServiceHost::Create("AttributionService");
    _host->tick = [this](double seconds) { Tick(seconds); };
  }
  if (!_host) {
    eng::Debug::LogError("attribution: no running world; no conversion data will come");
    return;
  }
  // A non-negative value arms Tick; a delay of 0 is delivered on the host's first tick.
  _untilConversion = _settings.conversionDelay;
}

void DesktopAttribution::SaveInstall() {
  const std::filesystem::path file = std::filesystem::path(eng::Application::persistentDataPath()) / kInstallFile;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::trunc);
  out << nlohmann::json{{"id", _id}, {"launched", _launched}}.dump() << "\n";
  // Flushing forces the buffered text out, so a full disk or missing directory shows up here; the
  // id stays in use for this run either way.
  if (!out.flush()) eng::Debug::LogError("attribution: cannot write " + file.string());
}

void DesktopAttribution::StartAdRevenue() { _writer.Write("ad_revenue_start"); }

std::string DesktopAttribution::GetAppsFlyerId() { return _id; }

void DesktopAttribution::Tick(double seconds) {
  if (_untilConversion < 0) return;
  _untilConversion -= seconds;
  // Due this frame, delivered from the host's update: never inside StartSDK itself.
  if (_untilConversion <= 1e-9) {
    _untilConversion = -1;
    Deliver();
  }
}

void DesktopAttribution::Deliver() {
  // A failure returns before _launched is touched, so the first later run that succeeds still
  // reports a first launch.
  if (_settings.conversion == ConversionKind::Failure) {
    const std::string error = "conversion data unavailable (desktop stand-in set to fail)";
    _writer.Write("conversion_failure", {{"error", error}});
    if (_listener) _listener->onConversionDataFail(error);
    return;
  }
  const bool firstLaunch = !_launched;
  // Saved before the listener is told, so a crash in it does not make the next run a first launch
  // again.
  if (firstLaunch) {
    _launched = true;
    SaveInstall();
  }
  nlohmann::ordered_json data;
  if (_settings.conversion == ConversionKind::Organic) {
    data["af_status"] = "Organic";
    data["is_first_launch"] = firstLaunch ? "true" : "false";
  } else {
    data["af_status"] = "Non-organic";
    data["media_source"] = _settings.mediaSource;
    data["campaign"] = _settings.campaign;
    data["campaign_id"] = _settings.campaign;
    data["adset"] = _settings.adSet;
    data["adgroup"] = _settings.adSet;
    data["is_first_launch"] = firstLaunch ? "true" : "false";
    data["is_retargeting"] = "false";
  }
  _writer.Write("conversion_data", {{"data", data}});
  if (_listener) _listener->onConversionDataSuccess(data.dump());
}

void DesktopAttribution::SendEvent(const std::string& name) { _writer.Write("in_app_event", {{"name", name}}); }

void DesktopAttribution::LogAdRevenue(const AdRevenue& revenue) {
  // An object from the start, so no extras give {} rather than null; a repeated key ends with its
  // last value.
  nlohmann::ordered_json extra = nlohmann::ordered_json::object();
  for (const auto& [key, value] : revenue.extra) extra[key] = value;
  nlohmann::ordered_json fields;
  fields["network"] = revenue.network;
  fields["mediation_network"] = revenue.mediationNetwork;
  fields["amount"] = revenue.amount;
  fields["currency"] = revenue.currency;
  fields["extra"] = std::move(extra);
  _writer.Write("ad_revenue", fields);
}

}  // namespace Tavro::Services
