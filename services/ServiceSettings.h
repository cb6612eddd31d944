// ServiceSettings: the behaviour of the outside services' desktop stand-ins, read from
// <data-dir>/services.json (or the file named by TAVRO_SERVICES_JSON). Depends on engine/core.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tavro::Services {

/// One ad format's behaviour. Times are seconds of the engine's unscaled clock.
struct AdFormatSettings {
  /// Share of load attempts that find an ad (0..1); the rest end as "no fill".
  double fillRate = 1.0;
  /// Share of load attempts that fail with an error before any fill is tried (0..1).
  double failureRate = 0.0;
  /// Seconds from a load request to its answer.
  double loadDelay = 1.0;
  /// Length of a shown full-screen ad, seconds (not used by the banner).
  double videoLength = 5.0;
  /// Seconds after the ad opens before its close button appears (also shown once the video ends).
  double closeAfter = 0.0;
  /// Simulated revenue of one impression, USD, drawn evenly from [revenueMin, revenueMax].
  double revenueMin = 0.0;
  double revenueMax = 0.0;
};

/// When the reward report of a rewarded video arrives relative to its close report.
enum class RewardOrder { BeforeClose, AfterClose };

/// The ad mediation stand-in's behaviour.
struct AdSettings {
  /// Seed of the stand-in's own random sequence (fill, failures, revenue, networks).
  std::uint64_t seed = 1;
  RewardOrder rewardOrder = RewardOrder::BeforeClose;
  /// Seconds before a failed banner or rewarded load is tried again (the SDK's own retry).
  double retryDelay = 5.0;
  /// Share of impressions reported without a revenue value (0..1).
  double revenueMissingRate = 0.0;
  /// Ad networks an impression may come from, picked at random per filled load.
  std::vector<std::string> networks{"DesktopNetworkA", "DesktopNetworkB"};
  AdFormatSettings banner{1.0, 0.0, 1.0, 0.0, 0.0, 0.0005, 0.002};
  AdFormatSettings interstitial{1.0, 0.0, 1.0, 5.0, 3.0, 0.005, 0.02};
  AdFormatSettings rewarded{1.0, 0.0, 1.0, 5.0, 0.0, 0.01, 0.04};
};

/// The consent stand-in's behaviour.
struct ConsentSettings {
  /// Whether the player is where consent is required (false: no form, status NotRequired).
  bool required = true;
  /// Whether the consent-information update fails (as with no network).
  bool updateFails = false;
  /// Seconds from an update request to its answer.
  double updateDelay = 0.25;
};

/// Every stand-in's settings and what was wrong with the file they came from.
/// What the attribution stand-in reports as conversion data (docs/services.md).
enum class ConversionKind { Organic, Campaign, Failure };

/// Settings of the attribution stand-in.
struct AttributionSettings {
  ConversionKind conversion = ConversionKind::Organic;
  std::string mediaSource = "desktop_network";
  std::string campaign = "desktop_campaign";
  std::string adSet = "desktop_adset";
  /// Seconds from the start to the conversion data (or its failure).
  double conversionDelay = 2.0;
};

/// Settings of the analytics stand-in.
struct AnalyticsSettings {
  /// The dependency check's answer: "available" or one of the unavailable states ("missing", ...).
  std::string dependencies = "available";
};

struct ServicesSettings {
  /// Name of the settings file inside the data directory.
  static constexpr const char* kFileName = "services.json";
  /// Environment variable naming a settings file to read instead (tests).
  static constexpr const char* kEnvironmentVariable = "TAVRO_SERVICES_JSON";
  /// Largest accepted settings file, bytes.
  static constexpr std::size_t kMaxBytes = 64 * 1024;
  /// Deepest accepted nesting of the settings file.
  static constexpr int kMaxDepth = 8;

  AdSettings ads;
  ConsentSettings consent;
  AttributionSettings attribution;
  AnalyticsSettings analytics;
  /// The file read, or empty when none existed (all defaults).
  std::string file;
  /// One line per problem: "<file>: key "ads.rewarded.fill_rate": expected a number from 0 to 1,
  /// got "high"; using the default 1". A key with a problem keeps its default; a file that cannot be
  /// read or parsed gives every default.
  std::vector<std::string> errors;

  /// Reads the file named by TAVRO_SERVICES_JSON, else <data-dir>/services.json; a missing default
  /// file gives the defaults silently. Every problem is logged as an error and kept in `errors`.
  /// Main thread only (reads the data directory).
  static ServicesSettings Load();
  /// Reads one file (a missing file is an error). Does not log.
  static ServicesSettings LoadFile(const std::string& file);
  /// Parses a settings text; `file` names it in error lines. Does not log.
  static ServicesSettings Parse(std::string_view text, const std::string& file);
};

}  // namespace Tavro::Services
