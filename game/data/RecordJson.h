// RecordJson: how the game's saved records become JSON text and back. Keys follow the declaration
// order of the fields, the text has no spaces, reading ignores unknown keys and keeps the constructed
// value of every missing one. Depends on nlohmann-json.
#pragma once

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/JsonLimits.h"

namespace Tavro {

using RecordJsonObject = nlohmann::ordered_json;

/// Outcome of reading a stored text as a record.
enum class ReadStatus {
  Ok,          ///< the text was a record
  Nothing,     ///< the text was empty or the JSON literal null: no record, and no fault
  Unreadable,  ///< the text is not JSON or its values have the wrong kinds (see `error`)
};

template <class T>
struct ReadResult {
  ReadStatus status = ReadStatus::Nothing;
  T value{};
  /// What was wrong, for the debug log ("coin: expected an integer, found a string").
  std::string error;
};

namespace RecordJson {
/// Reads an integer member when present; throws std::runtime_error naming the key otherwise.
void ReadInt(const nlohmann::json& object, const char* key, int& out);
void ReadBool(const nlohmann::json& object, const char* key, bool& out);
void ReadString(const nlohmann::json& object, const char* key, std::string& out);
}  // namespace RecordJson

/// The record as one JSON text (no spaces). T has `void WriteJson(RecordJsonObject&) const`.
template <class T>
std::string ToJsonText(const T& record) {
  RecordJsonObject object = RecordJsonObject::object();
  record.WriteJson(object);
  return object.dump();
}

/// Bounds of a stored record's text: far above any real record (a full skin collection is a few KB),
/// low enough that a damaged or hostile text cannot take the memory or the stack of the game.
inline const eng::JsonLimits kStoredRecordLimits{std::size_t{1} << 20, 32};

/// Reads a stored text as T. T has `void ReadJson(const nlohmann::json&)` that throws
/// std::runtime_error on a value of the wrong kind.
template <class T>
ReadResult<T> ReadRecord(const std::string& text) {
  ReadResult<T> result;
  if (text.empty()) return result;
  try {
    nlohmann::json parsed = eng::ParseBoundedJson(text, kStoredRecordLimits);
    if (parsed.is_null()) return result;
    if (!parsed.is_object()) throw std::runtime_error("expected a JSON object");
    result.value.ReadJson(parsed);
    result.status = ReadStatus::Ok;
  } catch (const std::exception& e) {
    result.status = ReadStatus::Unreadable;
    result.value = T{};
    result.error = e.what();
  }
  return result;
}

}  // namespace Tavro
