// ZorvinAppsFlyerAndAdjust: the attribution SDK's start-up, its conversion data and what is published.
#include "integrations/attribution/ZorvinAppsFlyerAndAdjust.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonLimits.h"
#include "engine/res/Resources.h"
#include "sdk/analytics/ZorvinAttribution.h"
#include "sdk/config/ZDeviceInfoRepo.h"
#include "sdk/config/ZPlayerInfoRepo.h"
#include "sdk/core/Data/ZDataPool.h"
#include "services/ServiceSettings.h"
#include "services/attribution/DesktopAttribution.h"

namespace Zorvin::Integrations {

namespace {

std::unique_ptr<Tavro::Services::IAttribution> gAttributionSdk;
// The raw JSON text of the last accepted report. It mirrors the copy in the data pool and is what
// UpdateConvrersionData parses; empty means there is nothing to publish.
std::string gConversionData;
// The values published from conversion data this run: a report without a key keeps the earlier value.
AttributionValues gAttributionValues;

// A conversion value's text: texts as they are, numbers and booleans in their JSON form; none for
// null, objects and lists.
bool AttributionValueText(const nlohmann::json& value, std::string& out) {
  // Strings are taken with get because dump would add quotes: the string abc gives abc, while the
  // number 12.5 gives 12.5 and true gives the text true.
  if (value.is_string()) {
    out = value.get<std::string>();
    return true;
  }
  if (value.is_number() || value.is_boolean()) {
    out = value.dump();
    return true;
  }
  // `out` is left untouched here, so the caller must check the result before using it.
  return false;
}

bool AttributionBool(const std::string& text) {
  std::string lower(text);
  // The parameter is unsigned char because tolower is undefined for negative values, which a plain
  // char can hold for bytes above 127.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower == "true";
}

// The text with every byte that is not part of valid UTF-8 (a broken sequence, or a character cut in
// two by the length limit) replaced by U+FFFD: the data pool's file is JSON and holds only UTF-8.
std::string AsStorableText(const std::string& text) {
  // Dumping with the replace handler does the repair, where the default handler would throw on
  // invalid UTF-8. Parsing the result removes the quotes and escapes again, so valid text comes
  // back unchanged.
  const std::string quoted = nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return nlohmann::json::parse(quoted).get<std::string>();
}

// There is one key for rejected data, so a later rejection takes the place of an earlier one. The
// text is cut to kMaxConversionBytes first, which bounds what an oversized report can put in the
// pool.
void KeepConversionAside(const std::string& data, const std::string& why) {
  eng::Debug::LogError("attribution: conversion data " + why + "; kept aside under \"" +
                       ZorvinAppsFlyerAndAdjust::kRejectedKey + "\" and not used");
  ZDataPool::Instance().Save(ZorvinAppsFlyerAndAdjust::kRejectedKey,
                             AsStorableText(data.substr(0, ZorvinAppsFlyerAndAdjust::kMaxConversionBytes)));
}

}  // namespace

AppsFlyerSettings AppsFlyerSettings::Load() {
  AppsFlyerSettings settings;
  auto asset = eng::Resources::Load<eng::TextAsset>(kResource);
  if (!asset) {
    eng::Debug::LogWarning(std::string("attribution: no resource ") + kResource + "; the SDK starts without keys");
    return settings;
  }
  try {
    const auto json = asset->Json();
    if (!json.is_object()) throw std::runtime_error("expected a JSON object");
    // A key that is absent or of the wrong type keeps the default of its member, and the other
    // keys are still read.
    if (auto it = json.find("devKey"); it != json.end() && it->is_string()) settings.devKey = it->get<std::string>();
    if (auto it = json.find("appID"); it != json.end() && it->is_string()) settings.appID = it->get<std::string>();
    if (auto it = json.find("getConversionData"); it != json.end() && it->is_boolean())
      settings.getConversionData = it->get<bool>();
  } catch (const std::exception& e) {
    // Text that does not parse and a top-level value that is not an object both end here before a
    // key is read, so the returned settings hold their defaults.
    eng::Debug::LogError(asset->file + ": " + e.what() + "; the SDK starts without keys");
  }
  return settings;
}

Tavro::Services::IAttribution& ZorvinAppsFlyerAndAdjust::Sdk() {
  if (!gAttributionSdk) {
    auto settings = Tavro::Services::ServicesSettings::Load();
    gAttributionSdk = std::make_unique<Tavro::Services::DesktopAttribution>(settings.attribution);
  }
  return *gAttributionSdk;
}

// The old SDK is destroyed, so references from Sdk become invalid. The new one gets its user id,
// keys and listener only when OnEnable runs after this.
void ZorvinAppsFlyerAndAdjust::UseSdk(std::unique_ptr<Tavro::Services::IAttribution> sdk) {
  gAttributionSdk = std::move(sdk);
}

void ZorvinAppsFlyerAndAdjust::ResetForTests() {
  gAttributionSdk.reset();
  gConversionData.clear();
  gAttributionValues = {};
}

const std::string& ZorvinAppsFlyerAndAdjust::ConversionData() { return gConversionData; }

void ZorvinAppsFlyerAndAdjust::OnEnable() {
  eng::DontDestroyOnLoad(gameObject());
  // Restores the report saved by an earlier run; with none saved, the pool entry is created empty.
  gConversionData = ZDataPool::Instance().GetOrSet<std::string>(kPoolKey, std::string{});
  // Publishes the restored values before the SDK is set up, so they are available without waiting
  // for a new report.
  UpdateConvrersionData();
  const auto settings = AppsFlyerSettings::Load();
  auto& sdk = Sdk();
  sdk.SetCustomerUserId(ZDeviceInfoRepo::DeviceId());
  // Registers this component as the SDK's listener, which is how the onConversionData and
  // onAppOpenAttribution methods get called. OnDestroy has to undo it.
  sdk.InitSDK(settings.devKey, settings.appID, this);
}

void ZorvinAppsFlyerAndAdjust::OnDestroy() {
  // Takes the listener away so that the SDK keeps no pointer to a destroyed component. It tests
  // the pointer directly because Sdk would build a new SDK just to clear it.
  if (gAttributionSdk) gAttributionSdk->InitSDK({}, {}, nullptr);
}

void ZorvinAppsFlyerAndAdjust::StartSDK() {
  auto& sdk = Sdk();
  sdk.StartSDK();
  sdk.StartAdRevenue();
  // The id is read after the start and kept in the shared values, so later reports are published
  // with it.
  gAttributionValues.appsflyerID = sdk.GetAppsFlyerId();
  eng::Debug::Log("------ appsflyerID : " + gAttributionValues.appsflyerID);
  // Publishes again now that the id is known. With no conversion data yet this returns at once,
  // and the id goes out with the first accepted report.
  UpdateConvrersionData();
}

void ZorvinAppsFlyerAndAdjust::onConversionDataSuccess(const std::string& conversionData) {
  eng::Debug::Log("------conversionData : " + conversionData.substr(0, kMaxConversionBytes));
  // The size is checked before parsing, so an oversized report costs no parse. Exactly
  // kMaxConversionBytes is still accepted.
  if (conversionData.size() > kMaxConversionBytes) {
    KeepConversionAside(conversionData, "is " + std::to_string(conversionData.size()) + " bytes long (at most " +
                                            std::to_string(kMaxConversionBytes) + ")");
    return;
  }
  nlohmann::json parsed;
  const std::string why = eng::TryParseBoundedJson(conversionData, parsed, eng::JsonLimits{kMaxConversionBytes, 8});
  if (!why.empty() || !parsed.is_object()) {
    KeepConversionAside(conversionData, why.empty() ? "is not a JSON object" : "is not JSON (" + why + ")");
    return;
  }
  // Reached only by a report that parsed as an object within the limits, so a rejected one leaves
  // the earlier data in memory and in the pool.
  gConversionData = conversionData;
  ZDataPool::Instance().Save(kPoolKey, gConversionData);
  UpdateConvrersionData();
}

// Only logs: the last accepted report and the values published from it stay in force.
void ZorvinAppsFlyerAndAdjust::onConversionDataFail(const std::string& error) {
  eng::Debug::Log("------onConversionDataFail : " + error);
}
void ZorvinAppsFlyerAndAdjust::onAppOpenAttribution(const std::string& attributionData) {
  eng::Debug::Log("------onAppOpenAttribution : " + attributionData);
}
void ZorvinAppsFlyerAndAdjust::onAppOpenAttributionFailure(const std::string& error) {
  eng::Debug::Log("------onAppOpenAttributionFailure : " + error);
}

void ZorvinAppsFlyerAndAdjust::UpdateConvrersionData() {
  if (gConversionData.empty()) return;
  nlohmann::json data;
  // Checks the limits again because the text may come from the pool, through OnEnable, and not
  // from onConversionDataSuccess.
  const std::string why =
      gConversionData.size() > kMaxConversionBytes
          ? std::string("too long")
          : eng::TryParseBoundedJson(gConversionData, data, eng::JsonLimits{kMaxConversionBytes, 8});
  if (!why.empty() || !data.is_object()) {
    // A stored copy that cannot be read: set aside so that it is neither used nor lost.
    KeepConversionAside(gConversionData, why.empty() ? "is not a JSON object" : "cannot be read (" + why + ")");
    gConversionData.clear();
    // Saves the emptied text as well; otherwise the next start would load the same unreadable copy
    // and reject it again.
    ZDataPool::Instance().Save(kPoolKey, gConversionData);
    return;
  }
  // A reference, not a copy: the pointers in the table below write straight into the shared
  // values, which is how they last from one report to the next.
  AttributionValues& v = gAttributionValues;
  const std::pair<const char*, std::string*> texts[] = {
      {"adgroup_id", &v.appsflyerAdgroupID},
      {"orig_cost", &v.appsflyerOrigCost},
      {"af_cost_currency", &v.appsflyerAfCostCurrency},
      {"campaign_id", &v.appsflyerCampaignID},
      {"af_c_id", &v.appsflyerAfCid},
      {"media_source", &v.appsflyerMediaSource},
      {"advertising_id", &v.appsflyerAdvertisingID},
      {"af_status", &v.appsflyerAfStatus},
      {"cost_cents_USD", &v.appsflyerCostCentsUsd},
      {"af_cost_value", &v.appsflyerAfCostValue},
      {"af_cost_model", &v.appsflyerAfCostModel},
      {"af_ad", &v.appsflyerAfAD},
      {"adgroup", &v.appsflyerAdgroup},
  };
  std::string text;
  for (const auto& [key, field] : texts) {
    auto it = data.find(key);
    if (it == data.end()) continue;
    // The field is written only on success, so a null, object or list under a known key keeps the
    // earlier value.
    if (AttributionValueText(*it, text))
      *field = text;
    else
      eng::Debug::LogWarning(std::string("attribution: conversion key \"") + key + "\" is not a text; ignored");
  }
  for (const auto& [key, field] : {std::pair<const char*, bool*>{"is_first_launch", &v.appsflyerIsFirstLaunch},
                                   {"is_retargeting", &v.appsflyerIsRetargeting}}) {
    auto it = data.find(key);
    if (it == data.end()) continue;
    // The flags may arrive as JSON booleans or as text, so both go through text first: true,
    // \"true\" and \"True\" all give true. Anything else gives false, including the number 1.
    if (AttributionValueText(*it, text))
      *field = AttributionBool(text);
    else
      eng::Debug::LogWarning(std::string("attribution: conversion key \"") + key + "\" is not a text; ignored");
  }
  Zorvin::ZorvinAppsFlyerAndAdjust::Publish(v);
  // Carries the merged values and not just this report's keys, so a property can come from an
  // earlier report or be empty if none has supplied it.
  OrderedJson properties;
  properties["appsflyerId"] = v.appsflyerID;
  properties["appsflyerAdgroupID"] = v.appsflyerAdgroupID;
  properties["appsflyerOrigCost"] = v.appsflyerOrigCost;
  properties["appsflyerAfCostCurrency"] = v.appsflyerAfCostCurrency;
  properties["appsflyerCampaignID"] = v.appsflyerCampaignID;
  properties["appsflyerAfCid"] = v.appsflyerAfCid;
  properties["appsflyerMediaSource"] = v.appsflyerMediaSource;
  properties["appsflyerAdvertisingID"] = v.appsflyerAdvertisingID;
  properties["appsflyerAfStatus"] = v.appsflyerAfStatus;
  properties["appsflyerCostCentsUsd"] = v.appsflyerCostCentsUsd;
  properties["appsflyerAfCostValue"] = v.appsflyerAfCostValue;
  properties["appsflyerAfCostModel"] = v.appsflyerAfCostModel;
  properties["appsflyerAfAD"] = v.appsflyerAfAD;
  properties["appsflyerIsRetargeting"] = v.appsflyerIsRetargeting;
  properties["appsflyerAdgroup"] = v.appsflyerAdgroup;
  ZPlayerInfoRepo::SelfDefine::AddProperties(properties);
}

}  // namespace Zorvin::Integrations
