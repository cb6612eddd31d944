// IDataLog and MessageDecorator: the interface of every analytics message and the helpers that
// build its key-value map (sort and distribution key suffixes, put-if-absent).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "sdk/core/Data/JsonUtil.h"

namespace Zorvin {

/// An analytics message. Built on the caller's thread; read on the sender's worker thread once it has
/// been handed over (it is not changed after that).
class IDataLog {
 public:
  virtual ~IDataLog() = default;
  /// When the message was made, milliseconds since 1970-01-01 UTC.
  virtual std::int64_t CreatedTime() const = 0;
  /// The event name ("z_sdk_level_data", ...).
  virtual std::string Event() const = 0;
  /// The message as a flat map of key to value (numbers, strings, booleans, null), keys in the order
  /// they were added. Run when the message is wrapped for sending. Any thread.
  virtual Json ToDictionary() const = 0;
};

/// Key helpers of the message map.
class MessageDecorator {
 public:
  /// name + "$": marks a sort key of the receiving warehouse.
  static std::string AsSortKey(const std::string& name) { return name + "$"; }
  /// name + "$$": marks the distribution key.
  static std::string AsDistKey(const std::string& name) { return name + "$$"; }
  /// Sets the entry only when the key is absent; gives back the map.
  template <class T>
  static Json& PutIfAbsent(Json& map, const std::string& key, const T& value) {
    if (!map.contains(key)) map[key] = value;
    return map;
  }
  /// Sets the entry only when the key is absent and the value is not null; gives back the map.
  template <class T>
  static Json& PutIfAbsentAndNotNull(Json& map, const std::string& key, const std::optional<T>& value) {
    if (value && !map.contains(key)) map[key] = *value;
    return map;
  }
  static Json& PutIfAbsentAndNotNull(Json& map, const std::string& key, const Json& value) {
    if (!value.is_null() && !map.contains(key)) map[key] = value;
    return map;
  }
};

/// How a field becomes a map entry (the field annotation of the message classes): `Name` is the key,
/// a null value is left out when `RemoveIfNull`. Ignored fields are simply not listed.
struct ZKeyAttribute {
  const char* Name;
  bool RemoveIfNull = false;
};

/// Adds (or overwrites) one field's entry under its key annotation.
template <class T>
void PutField(Json& map, ZKeyAttribute key, const T& value) {
  map[key.Name] = value;
}
template <class T>
void PutField(Json& map, ZKeyAttribute key, const std::optional<T>& value) {
  if (!value && key.RemoveIfNull) return;
  map[key.Name] = value ? Json(*value) : Json(nullptr);
}

/// Reads a stored field by its field name when present (a wrong type throws JsonReadException naming
/// the field); an absent member keeps the field's value.
template <class T>
void ReadStoredField(const Json& stored, const char* name, T& field) {
  auto it = stored.find(name);
  if (it == stored.end()) return;
  try {
    field = JsonUtil::FromJsonValue<T>(*it);
  } catch (const JsonReadException& e) {
    throw JsonReadException(std::string("field \"") + name + "\": " + e.what());
  }
}

/// One field of a message kind, as its kind's field list names it: `key` is its map key (with the
/// warehouse's "$" marks), `stored` its member name in the stored form of unsent messages (when
/// empty: the key without its trailing "$" marks), and a null value is left out of the map when
/// `removeIfNull`. Enumerations travel as their numbers.
struct LogField {
  std::string_view key;
  std::string_view stored = {};
  bool removeIfNull = false;
  std::string StoredName() const {
    std::string_view name = stored.empty() ? key.substr(0, key.find_last_not_of('$') + 1) : stored;
    return std::string(name);
  }
};

namespace detail {
template <class T>
auto FieldValue(const T& value) {
  if constexpr (std::is_enum_v<T>)
    return static_cast<std::int32_t>(value);
  else
    return value;
}
}  // namespace detail

/// The three uses of a kind's field list: building the map, writing and reading the stored form.
struct FieldMapWriter {
  Json& map;
  template <class T>
  void operator()(const LogField& field, const T& value) const {
    const std::string key(field.key);
    PutField(map, ZKeyAttribute{key.c_str(), field.removeIfNull}, detail::FieldValue(value));
  }
};
struct FieldStoredWriter {
  Json& stored;
  template <class T>
  void operator()(const LogField& field, const T& value) const {
    stored[field.StoredName()] = detail::FieldValue(value);
  }
};
struct FieldStoredReader {
  const Json& stored;
  template <class T>
  void operator()(const LogField& field, T& value) const {
    const std::string name = field.StoredName();
    if constexpr (std::is_enum_v<T>) {
      std::int32_t number = static_cast<std::int32_t>(value);
      ReadStoredField(stored, name.c_str(), number);
      value = static_cast<T>(number);
    } else {
      ReadStoredField(stored, name.c_str(), value);
    }
  }
};

}  // namespace Zorvin
