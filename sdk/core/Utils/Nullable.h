// Nullable: which value types can be "null" in SDK containers and records (optional, smart and raw
// pointers, JSON values), and how to test them. Depends on nlohmann-json.
#pragma once

#include <memory>
#include <optional>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace Zorvin {

template <class T>
struct IsNullable : std::false_type {};
template <class T>
struct IsNullable<std::optional<T>> : std::true_type {};
template <class T>
struct IsNullable<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsNullable<T*> : std::true_type {};
template <>
struct IsNullable<nlohmann::json> : std::true_type {};
template <>
struct IsNullable<nlohmann::ordered_json> : std::true_type {};

/// True for the types whose values may be null; for all others a value is never null.
template <class T>
inline constexpr bool kIsNullable = IsNullable<std::remove_cvref_t<T>>::value;

/// Whether a value is null (always false for types that cannot be null).
template <class T>
bool IsNull(const T& value) {
  using D = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<D, nlohmann::json> || std::is_same_v<D, nlohmann::ordered_json>) {
    return value.is_null();
  } else if constexpr (kIsNullable<D>) {
    return !value;
  } else {
    return false;
  }
}

}  // namespace Zorvin
