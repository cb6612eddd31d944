// ConfigResponse: the config gateway's answer (A/B test name and fields, campaign flags, config values)
// and its JSON form. Depends on ConfigJson.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sdk/config/ConfigJson.h"
#include "sdk/core/Data/JsonUtil.h"

namespace Zorvin {

/// Campaign flags by name, in the order the gateway sent them (sent back unchanged).
using CampaignMetaMap = OrderedStringMap<bool>;

/// The answer of the config gateway, also the record stored in the data pool. Its JSON form is an
/// object with the members below in this order; a null member stands for "none". A plain value:
/// not thread-safe by itself (ZConfigRepo hands out copies).
struct ConfigResponse {
  /// Name of the A/B test the device is in, or none.
  std::optional<std::string> runningAbTesting;
  /// The config keys that belong to the running test, or none.
  std::optional<std::vector<std::string>> abTestingFields;
  /// Campaign flags, sent back unchanged in the next request, or none.
  std::optional<CampaignMetaMap> campaignMeta;
  /// The config values by key (a JSON object), or none.
  std::optional<OrderedJson> configs;

  /// The A/B fields; stores and gives an empty list when there are none.
  std::vector<std::string>& AbTestingFields();
  /// The campaign flags; stores and gives an empty map when there are none.
  CampaignMetaMap& CampaignMeta();
  /// The config values; stores and gives an empty object when there are none.
  OrderedJson& Configs();

  /// A new object with, for each A/B field in order, its value in the configs (null when absent).
  OrderedJson TestingConfigs() const;
  /// A new object with the config entries whose key is not an A/B field, in config order.
  OrderedJson NonTestConfigs() const;

  /// The JSON form (members in declaration order, nulls written).
  OrderedJson ToJson() const;
  /// Reads the JSON form. Members may be absent or null; present ones must have their types
  /// (string, array of strings, object of booleans, object). Throws ConfigTypeError naming the
  /// member otherwise, and ConfigTypeError when `json` is not an object. Unknown members are ignored.
  static ConfigResponse FromJson(const OrderedJson& json);
  /// Parses `text` and reads it; throws ConfigTypeError for text that is not JSON (with the parser's
  /// byte position) or has the wrong shape.
  static ConfigResponse Parse(const std::string& text);

  bool operator==(const ConfigResponse& other) const = default;
};

/// The data pool's JSON form of a response (the same as ToJson/FromJson); a bad shape is reported as
/// the pool's JsonReadException.
template <class BasicJson>
void to_json(BasicJson& j, const ConfigResponse& r) {
  if constexpr (std::is_same_v<BasicJson, OrderedJson>) {
    j = r.ToJson();
  } else {
    j = BasicJson::parse(r.ToJson().dump());
  }
}
template <class BasicJson>
void from_json(const BasicJson& j, ConfigResponse& r) {
  try {
    if constexpr (std::is_same_v<BasicJson, OrderedJson>) {
      r = ConfigResponse::FromJson(j);
    } else {
      r = ConfigResponse::FromJson(OrderedJson::parse(j.dump()));
    }
  } catch (const ConfigTypeError& e) {
    throw JsonReadException(e.what());
  }
}

}  // namespace Zorvin
