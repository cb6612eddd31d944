// ConfigResponse: accessors, the A/B split of the config map and the JSON form.
#include "sdk/config/ConfigResponse.h"

#include <algorithm>

namespace Zorvin {

// Holds the gateway's answer, splits its config values into tested and untested ones, and converts
// the record from and to JSON. Parse turns text into JSON and passes it to FromJson, which checks
// member types; ToJson writes the members back, with null for none. The accessors that return
// references first create a missing member, so calling one can change what ToJson writes and how
// two responses compare. The two split methods only read the record and return new objects.
std::vector<std::string>& ConfigResponse::AbTestingFields() {
  if (!abTestingFields) abTestingFields.emplace();
  return *abTestingFields;
}

CampaignMetaMap& ConfigResponse::CampaignMeta() {
  if (!campaignMeta) campaignMeta.emplace();
  return *campaignMeta;
}

OrderedJson& ConfigResponse::Configs() {
  // A stored JSON null is replaced too; without that the caller would get a null instead of an
  // object.
  if (!configs || configs->is_null()) configs = OrderedJson::object();
  return *configs;
}

OrderedJson ConfigResponse::TestingConfigs() const {
  OrderedJson result = OrderedJson::object();
  if (!abTestingFields) return result;
  // Fields [a, b] with configs {b: 2, c: 3} give {a: null, b: 2}. A name listed twice still yields
  // one entry.
  for (const auto& name : *abTestingFields) {
    OrderedJson value = nullptr;
    if (configs && configs->is_object()) {
      auto it = configs->find(name);
      if (it != configs->end()) value = *it;
    }
    result[name] = std::move(value);
  }
  return result;
}

OrderedJson ConfigResponse::NonTestConfigs() const {
  OrderedJson result = OrderedJson::object();
  if (!configs || !configs->is_object()) return result;
  for (auto it = configs->begin(); it != configs->end(); ++it) {
    // With no field list nothing counts as tested and every entry is copied. For fields [a, b] and
    // configs {b: 2, c: 3} the result is {c: 3}.
    bool testing = abTestingFields &&
                   std::find(abTestingFields->begin(), abTestingFields->end(), it.key()) != abTestingFields->end();
    if (!testing) result[it.key()] = it.value();
  }
  return result;
}

OrderedJson ConfigResponse::ToJson() const {
  OrderedJson j = OrderedJson::object();
  j["runningAbTesting"] = runningAbTesting ? OrderedJson(*runningAbTesting) : OrderedJson(nullptr);
  j["abTestingFields"] = abTestingFields ? OrderedJson(*abTestingFields) : OrderedJson(nullptr);
  if (campaignMeta) {
    OrderedJson meta = OrderedJson::object();
    for (const auto& [k, v] : *campaignMeta) meta[k] = v;
    j["campaignMeta"] = std::move(meta);
  } else {
    j["campaignMeta"] = nullptr;
  }
  j["configs"] = configs ? *configs : OrderedJson(nullptr);
  return j;
}

ConfigResponse ConfigResponse::FromJson(const OrderedJson& json) {
  if (!json.is_object()) ConfigJson::Fail("(response)", "an object", json);
  ConfigResponse r;
  // An absent key leaves the optional empty and a null resets it, so both read as none.
  ConfigJson::ReadMember(json, "runningAbTesting", r.runningAbTesting);
  ConfigJson::ReadMember(json, "abTestingFields", r.abTestingFields);
  // Read by hand because ConfigJson::Read recognises std::map but not OrderedStringMap, which is
  // needed to keep the gateway's order.
  if (auto it = json.find("campaignMeta"); it != json.end() && !it->is_null()) {
    if (!it->is_object()) ConfigJson::Fail("campaignMeta", "an object", *it);
    CampaignMetaMap meta;
    for (auto m = it->begin(); m != it->end(); ++m) {
      bool flag = false;
      // Flags must be true or false; 0, 1 or null throws with a path such as campaignMeta.x.
      ConfigJson::Read(m.value(), "campaignMeta." + m.key(), flag);
      meta[m.key()] = flag;
    }
    r.campaignMeta = std::move(meta);
  }
  // Only the outer object is checked; the values inside may have any JSON type.
  if (auto it = json.find("configs"); it != json.end() && !it->is_null()) {
    if (!it->is_object()) ConfigJson::Fail("configs", "an object", *it);
    r.configs = *it;
  }
  return r;
}

ConfigResponse ConfigResponse::Parse(const std::string& text) {
  OrderedJson json;
  try {
    json = ParseOutsideJson<OrderedJson>(text);
  } catch (const eng::JsonLimitError& e) {
    throw ConfigTypeError(std::string("config response refused: ") + e.what());
  } catch (const nlohmann::json::parse_error& e) {
    throw ConfigTypeError(std::string("config response is not JSON: ") + e.what());
  } catch (const nlohmann::json::out_of_range& e) {
    // A number beyond a double's range ("1e999") is reported by the parser as out of range.
    throw ConfigTypeError(std::string("config response is not JSON: ") + e.what());
  }
  return FromJson(json);
}

}  // namespace Zorvin
