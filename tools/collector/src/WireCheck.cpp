// WireCheck: the analytics wire formats, decoded level by level.
#include "WireCheck.h"

namespace collector {

using Json = nlohmann::ordered_json;

namespace {
// Decodes analytics bodies from the outside in and hands back the first reason for refusing a
// message as text. A batch is an array of strings, each string is the JSON of an envelope, and the
// envelope's data member is again a string of JSON, so a batched message takes three rounds of
// parsing. CheckBatch passes each string entry to the text form of CheckEnvelope, which parses it
// and calls the JSON form, which ends in CheckMessageMap.
std::optional<std::string> CheckString(const Json& o, const char* name) {
  auto it = o.find(name);
  if (it == o.end()) return std::string("missing member \"") + name + "\"";
  if (!it->is_string()) return std::string("member \"") + name + "\" must be a string, found " + it->type_name();
  return std::nullopt;
}
}  // namespace

std::optional<std::string> CheckMessageMap(const Json& map) {
  if (!map.is_object()) return std::string("the message map must be a JSON object, found ") + map.type_name();
  for (auto it = map.begin(); it != map.end(); ++it)
    if (it->is_object() || it->is_array())
      return "key \"" + it.key() + "\" holds a " + it->type_name() + ", expected a plain value";
  for (const char* key : {"uuid", "apiId"})
    if (!map.contains(key)) return std::string("the message map has no \"") + key + "\" key";
  // Indexing a const JSON object needs the key to exist, which the loop above has ensured. The
  // number 7 passes here, while 7.0 and a quoted 7 are refused.
  if (!map["apiId"].is_number_integer()) return std::string("\"apiId\" must be a whole number");
  return std::nullopt;
}

EnvelopeResult CheckEnvelope(const Json& o) {
  EnvelopeResult r;
  if (!o.is_object()) {
    r.error = std::string("a message must be a JSON object, found ") + o.type_name();
    return r;
  }
  for (const char* name : {"data", "event", "packageName", "platform"})
    if (auto why = CheckString(o, name)) {
      r.error = *why;
      return r;
    }
  auto t = o.find("clientSendTime");
  if (t == o.end() || !t->is_number_integer()) {
    r.error = "member \"clientSendTime\" must be a whole number of milliseconds";
    return r;
  }
  Envelope e;
  e.data = o["data"].get<std::string>();
  e.clientSendTime = t->get<std::int64_t>();
  e.event = o["event"].get<std::string>();
  e.packageName = o["packageName"].get<std::string>();
  e.platform = o["platform"].get<std::string>();
  try {
    e.map = Json::parse(e.data);
  } catch (const std::exception& ex) {
    r.error = std::string("member \"data\" does not hold JSON: ") + ex.what();
    return r;
  }
  if (auto why = CheckMessageMap(e.map)) {
    r.error = *why;
    return r;
  }
  // Set only after all checks have passed, so a result holds either an envelope or an error text.
  r.envelope = std::move(e);
  return r;
}

EnvelopeResult CheckEnvelope(const std::string& text) {
  Json o;
  try {
    o = Json::parse(text);
  } catch (const std::exception& ex) {
    EnvelopeResult r;
    r.error = std::string("the body is not JSON: ") + ex.what();
    return r;
  }
  return CheckEnvelope(o);
}

BatchResult CheckBatch(const std::string& body) {
  BatchResult result;
  Json list;
  try {
    list = Json::parse(body);
  } catch (const std::exception& ex) {
    result.bodyError = std::string("the batch body is not JSON: ") + ex.what();
    return result;
  }
  if (!list.is_array()) {
    result.bodyError = std::string("the batch body must be a JSON array, found ") + list.type_name();
    return result;
  }
  // Says only that the body is an array: an empty one, or one full of refused entries, is valid
  // too.
  result.bodyValid = true;
  for (const auto& entry : list) {
    if (!entry.is_string()) {
      result.entries.push_back(
          {std::nullopt, std::string("a batch entry must be a string, found ") + entry.type_name()});
      // Both lists grow by one for each entry, so an index means the same entry in both; a bare
      // number 5 is kept here as the text 5.
      result.rawEntries.push_back(entry.dump());
      continue;
    }
    result.rawEntries.push_back(entry.get<std::string>());
    result.entries.push_back(CheckEnvelope(entry.get<std::string>()));
  }
  return result;
}

}  // namespace collector
