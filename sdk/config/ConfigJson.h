// ConfigJson: strict readers that turn JSON values into C++ values for the remote config, with errors
// that name the key and what was expected. Depends on nlohmann-json only.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/core/Data/JsonUtil.h"

namespace Zorvin {

/// JSON with members kept in insertion order; every config map uses it, because the A/B string and
/// the request follow the order in which the gateway sent the keys.
using OrderedJson = nlohmann::ordered_json;

/// A config value that does not have the type its reader expects. `what()` names the key path (for
/// example `configs.maxLevel` or `abTestingFields[2]`) and the expected and found JSON types.
class ConfigTypeError : public JsonReadException {
 public:
  using JsonReadException::JsonReadException;
};

/// A small map from text keys to V that keeps insertion order (the gateway's and the pool's member
/// order) and, unlike nlohmann's ordered_map, can be copied and assigned. Its JSON form is an object.
template <class V>
class OrderedStringMap {
 public:
  using value_type = std::pair<std::string, V>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  iterator begin() { return _items.begin(); }
  iterator end() { return _items.end(); }
  const_iterator begin() const { return _items.begin(); }
  const_iterator end() const { return _items.end(); }
  std::size_t size() const { return _items.size(); }
  bool empty() const { return _items.empty(); }
  iterator find(const std::string& key) {
    return std::find_if(_items.begin(), _items.end(), [&](const value_type& e) { return e.first == key; });
  }
  const_iterator find(const std::string& key) const {
    return std::find_if(_items.begin(), _items.end(), [&](const value_type& e) { return e.first == key; });
  }
  bool contains(const std::string& key) const { return find(key) != end(); }
  /// The value under the key; throws std::out_of_range when absent.
  const V& at(const std::string& key) const {
    auto it = find(key);
    if (it == end()) throw std::out_of_range("no entry \"" + key + "\"");
    return it->second;
  }
  /// The value under the key, added (default-made, at the end) when absent.
  V& operator[](const std::string& key) {
    auto it = find(key);
    if (it != end()) return it->second;
    _items.emplace_back(key, V{});
    return _items.back().second;
  }
  /// Adds the entry when the key is absent; gives back its position and whether it was added.
  std::pair<iterator, bool> emplace(const std::string& key, V value) {
    auto it = find(key);
    if (it != end()) return {it, false};
    _items.emplace_back(key, std::move(value));
    return {std::prev(_items.end()), true};
  }
  bool operator==(const OrderedStringMap&) const = default;

 private:
  std::vector<value_type> _items;
};

template <class BasicJson, class V>
void to_json(BasicJson& j, const OrderedStringMap<V>& map) {
  j = BasicJson::object();
  for (const auto& [k, v] : map) j[k] = v;
}
template <class BasicJson, class V>
void from_json(const BasicJson& j, OrderedStringMap<V>& map) {
  if (!j.is_object()) throw ConfigTypeError(std::string("expected an object, got ") + j.type_name());
  OrderedStringMap<V> result;
  for (auto it = j.begin(); it != j.end(); ++it) result[it.key()] = it.value().template get<V>();
  map = std::move(result);
}

namespace ConfigJson {

/// The JSON type name used in error texts ("string", "number", "object", ...).
inline std::string TypeName(const OrderedJson& value) { return value.type_name(); }

[[noreturn]] inline void Fail(const std::string& path, const char* expected, const OrderedJson& value) {
  throw ConfigTypeError("config key \"" + path + "\": expected " + expected + ", got " + TypeName(value) + " " +
                        value.dump());
}

template <class T>
struct IsOptional : std::false_type {};
template <class U>
struct IsOptional<std::optional<U>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class U, class A>
struct IsVector<std::vector<U, A>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class U, class C, class A>
struct IsStringMap<std::map<std::string, U, C, A>> : std::true_type {};

/// Reads `value` into `out`, or throws ConfigTypeError naming `path`. Rules: a boolean only from
/// true/false; an integer only from a whole number inside the target's range; a floating value from
/// any number; a string from a string (null reads as the empty string, as a missing text would);
/// `std::optional` takes null as empty; vectors from arrays; string-keyed maps from objects; a JSON
/// field takes any value. `out` is only assigned when the whole value has been read.
template <class T>
void Read(const OrderedJson& value, const std::string& path, T& out) {
  if constexpr (std::is_same_v<T, OrderedJson>) {
    out = value;
  } else if constexpr (std::is_same_v<T, nlohmann::json>) {
    out = nlohmann::json::parse(value.dump());
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!value.is_boolean()) Fail(path, "a boolean", value);
    out = value.get<bool>();
  } else if constexpr (std::is_integral_v<T>) {
    if (value.is_number_integer()) {
      if (value.is_number_unsigned()) {
        auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) Fail(path, "an integer in range", value);
        out = static_cast<T>(v);
      } else {
        auto v = value.get<std::int64_t>();
        if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
            (v > 0 && static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
          Fail(path, "an integer in range", value);
        out = static_cast<T>(v);
      }
    } else if (value.is_number_float()) {
      // A whole number written with a fraction ("3.0") is still the integer the publisher meant.
      double d = value.get<double>();
      if (std::trunc(d) != d || d < static_cast<double>(std::numeric_limits<T>::min()) ||
          d > static_cast<double>(std::numeric_limits<T>::max()))
        Fail(path, "an integer", value);
      out = static_cast<T>(d);
    } else {
      Fail(path, "an integer", value);
    }
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!value.is_number()) Fail(path, "a number", value);
    out = value.get<T>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (value.is_null()) {
      out.clear();
    } else {
      if (!value.is_string()) Fail(path, "a string", value);
      out = value.get<std::string>();
    }
  } else if constexpr (IsOptional<T>::value) {
    if (value.is_null()) {
      out.reset();
    } else {
      typename T::value_type inner{};
      Read(value, path, inner);
      out = std::move(inner);
    }
  } else if constexpr (IsVector<T>::value) {
    if (!value.is_array()) Fail(path, "an array", value);
    T result;
    result.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
      typename T::value_type item{};
      Read(value[i], path + "[" + std::to_string(i) + "]", item);
      result.push_back(std::move(item));
    }
    out = std::move(result);
  } else if constexpr (IsStringMap<T>::value) {
    if (!value.is_object()) Fail(path, "an object", value);
    T result;
    for (auto it = value.begin(); it != value.end(); ++it) {
      typename T::mapped_type item{};
      Read(it.value(), path + "." + it.key(), item);
      result.emplace(it.key(), std::move(item));
    }
    out = std::move(result);
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    Read(value, path, raw);
    out = static_cast<T>(raw);
  } else {
    static_assert(sizeof(T) == 0, "no config reader for this field type");
  }
}

/// Reads member `key` of the object `configs` into `out` when it is present; an absent key keeps
/// the default already in `out`.
template <class T>
void ReadMember(const OrderedJson& configs, const char* key, T& out) {
  auto it = configs.find(key);
  if (it == configs.end()) return;
  Read(*it, key, out);
}

/// Writes a field back as JSON (the inverse of Read, for dumps and docs).
template <class T>
OrderedJson Write(const T& value) {
  if constexpr (IsOptional<T>::value) {
    return value ? Write(*value) : OrderedJson(nullptr);
  } else if constexpr (IsVector<T>::value) {
    OrderedJson a = OrderedJson::array();
    for (const auto& v : value) a.push_back(Write(v));
    return a;
  } else if constexpr (IsStringMap<T>::value) {
    OrderedJson o = OrderedJson::object();
    for (const auto& [k, v] : value) o[k] = Write(v);
    return o;
  } else if constexpr (std::is_enum_v<T>) {
    return OrderedJson(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_same_v<T, nlohmann::json>) {
    return OrderedJson::parse(value.dump());
  } else {
    return OrderedJson(value);
  }
}

}  // namespace ConfigJson
}  // namespace Zorvin
