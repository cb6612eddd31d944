// WireCheck: decoding and validation of the analytics wire formats (the single-message envelope, the
// batch of envelope strings, the message map inside) and of config requests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace collector {

/// One decoded message.
struct Envelope {
  std::string data;  ///< the message map's JSON text, as sent
  std::int64_t clientSendTime = 0;
  std::string event;
  std::string packageName;
  std::string platform;
  nlohmann::ordered_json map;  ///< `data` decoded (a JSON object)
};

/// The outcome of checking one envelope: the message, or the reason it was refused.
struct EnvelopeResult {
  std::optional<Envelope> envelope;
  std::string error;
};

/// Checks a single-message body: a JSON object with "data" (a string holding a JSON object),
/// "clientSendTime" (a whole number), "event", "packageName" and "platform" (strings).
EnvelopeResult CheckEnvelope(const std::string& text);
EnvelopeResult CheckEnvelope(const nlohmann::ordered_json& value);

/// A decoded batch: per entry the envelope or why it was refused (in body order).
struct BatchResult {
  bool bodyValid = false;  ///< false when the body is not a JSON array
  std::string bodyError;
  std::vector<EnvelopeResult> entries;
  std::vector<std::string> rawEntries;  ///< the entry texts (for error answers)
};
/// Checks a batch body: a JSON array whose entries are strings, each a single-message body.
BatchResult CheckBatch(const std::string& body);

/// Checks the map of one message: every value a number, string, boolean or null; "uuid" and
/// "apiId" present. Gives back the reason it is refused, or none.
std::optional<std::string> CheckMessageMap(const nlohmann::ordered_json& map);

}  // namespace collector
