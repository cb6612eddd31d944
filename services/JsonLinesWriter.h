// JsonLinesWriter: one JSON object per line, flushed per line, in <data-dir>/services/<service>.jsonl.
// Depends on engine/core (data directory, clock, log) and nlohmann-json.
#pragma once

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace Tavro::Services {

/// The log a desktop stand-in keeps of what the game sent it. Every line starts with "time" (the
/// engine's unscaled clock in seconds, 0 without a running World) and "event", followed by the fields
/// the caller gives, in the caller's order. Lines are appended (earlier runs stay) and flushed one by
/// one, so a killed process loses no line it reported as written. Main thread only.
class JsonLinesWriter {
 public:
  /// Writes to <persistent data path>/services/<service>.jsonl (the path is fixed at construction).
  explicit JsonLinesWriter(const std::string& service);

  /// Appends {"time": t, "event": event, ...fields}. `fields` must be an object (or null for none).
  /// Returns false (and logs once per failure streak) when the line could not be written.
  bool Write(const std::string& event, const nlohmann::ordered_json& fields = nullptr);

  /// The file written.
  const std::string& path() const { return _path; }

 private:
  std::string _path;
  std::ofstream _out;
  bool _failing = false;
};

}  // namespace Tavro::Services
