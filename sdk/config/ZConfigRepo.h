// ZConfigRepo: the current config response (stored in the data pool) and the maps derived from it.
// Depends on ConfigResponse and the data pool.
#pragma once

#include <optional>
#include <string>

#include "sdk/config/ConfigResponse.h"

namespace Zorvin {

/// The current ConfigResponse. On first use it is read from the data pool key kPoolKey (a first run
/// stores an empty response there). Every accessor is thread-safe and gives a copy.
class ZConfigRepo {
 public:
  /// Data-pool key of the stored response.
  static constexpr const char* kPoolKey = "ZORVIN_CONFIG_VER_2_";

  /// A copy of the current response.
  static ConfigResponse Response();
  /// The config values (an object; empty when the response has none).
  static OrderedJson Configs();
  /// The config entries that are not A/B fields (computed once per response).
  static OrderedJson NonTestConfigs();
  /// The A/B fields with their values, null where configs lack them (computed once per response).
  static OrderedJson TestingConfigs();
  /// The running A/B test's name, or none.
  static std::optional<std::string> RunningAbTesting();
  /// The campaign flags (empty when the response has none).
  static CampaignMetaMap CampaignMeta();

  /// Makes `response` the current one (new derived maps) and saves it in the data pool under
  /// kPoolKey (the pool writes its file at the next game stop).
  static void Save(const ConfigResponse& response);

  /// Forgets the loaded response, so the next use reads the data pool again (tests: a new process).
  static void ResetForTests();
};

}  // namespace Zorvin
