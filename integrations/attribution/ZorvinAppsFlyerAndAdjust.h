// The attribution start-up: ZorvinAppsFlyerAndAdjust readies the attribution SDK, keeps its last
// conversion data in the SDK's data pool and publishes the campaign fields as self-defined player
// properties (and as the attribution values every analytics message carries). AppsFlyerSettings is
// the build's key and app id. Depends on services/attribution, sdk/core, sdk/config, sdk/analytics.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "services/attribution/Attribution.h"

namespace Zorvin::Integrations {

/// The build's attribution keys, from the packaged resource "AppsFlyerSettings" (a JSON object with
/// texts "devKey" and "appID" and a boolean "getConversionData"). Missing: empty keys, logged.
struct AppsFlyerSettings {
  static constexpr const char* kResource = "AppsFlyerSettings";
  std::string devKey;
  std::string appID;
  bool getConversionData = true;  ///< carried, not read
  static AppsFlyerSettings Load();
};

/// Lives on the start-up scene's object and survives scene loads. Main thread only.
class ZorvinAppsFlyerAndAdjust : public eng::Component, public Tavro::Services::IConversionListener {
 public:
  /// Data-pool key of the last conversion data (a JSON object text; empty before the first).
  static constexpr const char* kPoolKey = "zorvin_analytics_appsflyer_conversion_data";
  /// Data-pool key where conversion data that could not be used is kept for inspection.
  static constexpr const char* kRejectedKey = "zorvin_analytics_appsflyer_conversion_data_rejected";
  /// Conversion data longer than this is not used (kept aside, cut to this length).
  static constexpr std::size_t kMaxConversionBytes = 16 * 1024;

  void OnEnable() override;
  void OnDestroy() override;

  /// Starts the attribution SDK and its ad-revenue module and reads the SDK's id.
  static void StartSDK();
  /// The last conversion data kept this run.
  static const std::string& ConversionData();

  void onConversionDataSuccess(const std::string& conversionData) override;
  void onConversionDataFail(const std::string& error) override;
  void onAppOpenAttribution(const std::string& attributionData) override;
  void onAppOpenAttributionFailure(const std::string& error) override;

  /// Parses the kept conversion data and publishes its campaign fields; nothing when it is empty.
  /// Data that is not a JSON object (or too long) is kept aside under kRejectedKey and logged.
  static void UpdateConvrersionData();

  /// The attribution SDK (the desktop stand-in with the services.json settings unless one was set).
  static Tavro::Services::IAttribution& Sdk();
  static void UseSdk(std::unique_ptr<Tavro::Services::IAttribution> sdk);
  /// Forgets the SDK and the values of this run (tests: a new process).
  static void ResetForTests();
};

}  // namespace Zorvin::Integrations
