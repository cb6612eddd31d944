// ConfigRequest: the description of the player posted to the config gateway, and the post itself.
// Depends on the repositories, ZConfigEndpoint and sdk/core's HttpRequest.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "sdk/config/ConfigResponse.h"

namespace Zorvin {

/// The request record. Its JSON form is an object with the members below in this order.
struct ConfigRequest {
  /// Largest answer body accepted, in bytes (1 MiB); a larger one is refused as a whole.
  static constexpr std::size_t kMaxResponseBytes = 1u << 20;
  /// Time-out of the post.
  static constexpr std::chrono::seconds kTimeout{100};

  /// The running A/B test's name from the stored config, or none.
  std::optional<std::string> runningAbTesting;
  /// The application identifier.
  std::string packageName;
  /// The stored config's A/B fields with their values.
  OrderedJson abTestingConfigs = OrderedJson::object();
  /// The stored config's campaign flags, sent back unchanged.
  CampaignMetaMap campaignMeta;
  /// Device and player facts (platform, versions, ids, level, ad and purchase counters, retention
  /// day), then the player's free-form properties, which replace facts of the same key.
  OrderedJson properties = OrderedJson::object();

  /// Fills every member from ZConfigRepo, ZDeviceInfoRepo and ZPlayerInfoRepo. Any thread.
  static ConfigRequest FromRepositories();

  /// The JSON form.
  OrderedJson ToJson() const;

  /// Posts the request to the gateway (ZConfigEndpoint::Url()) on the calling thread, blocking up to
  /// kTimeout, and reads the answer. Logs the request and the answer on the core log. Throws when
  /// no gateway is set, the post fails (the HTTP error's text), the answer is larger than
  /// kMaxResponseBytes, is not JSON or has the wrong shape. Worker threads only.
  ConfigResponse Connect() const;
};

}  // namespace Zorvin
