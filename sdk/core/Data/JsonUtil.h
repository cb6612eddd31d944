// JsonUtil: the JSON conventions of every SDK value: plain JSON of public fields by name (null
// members included, enumerations as numbers), date-times as "yyyy-MM-dd HH:mm:sszzz", and "$type"
// names for values held through a base class, mapped through an explicit type registry.
// Depends on nlohmann-json (ordered, so members keep their declaration order) and DateTime.
#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/JsonLimits.h"
#include "sdk/core/Data/DateTime.h"
#include "sdk/core/Utils/TypeName.h"
#include "sdk/core/Utils/ZExceptions.h"

/// Declares a record's JSON form inside its class: its public fields by name, in the order given.
/// Writing includes every field (null ones too); reading sets the fields that are present and keeps
/// the default of the others; a present field of the wrong type fails the read. Works with every
/// nlohmann JSON type (the SDK uses the ordered one).
#define ZORVIN_JSON_RECORD(Type, ...)                                                                      \
  template <class BasicJsonType,                                                                           \
            nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
  friend void to_json(BasicJsonType& nlohmann_json_j, const Type& nlohmann_json_t) {                       \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                               \
  }                                                                                                        \
  template <class BasicJsonType,                                                                           \
            nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
  friend void from_json(const BasicJsonType& nlohmann_json_j, Type& nlohmann_json_t) {                     \
    const Type nlohmann_json_default_obj{};                                                                \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM_WITH_DEFAULT, __VA_ARGS__))                \
  }

namespace Zorvin {

/// The SDK's JSON value type (members keep the order in which they were written).
using Json = nlohmann::ordered_json;

/// A text that is not valid JSON for the wanted type.
class JsonReadException : public ZSdkException {
 public:
  explicit JsonReadException(const std::string& message) : ZSdkException(message) {}
};

/// The bounds every SDK reading of JSON from outside the process keeps to (the pool file and the
/// texts it holds, settings files, config and batch answers): 16 MiB and 128 levels of nesting. No
/// real text comes near them; a deeper one would take the stack of the thread that walks it.
inline constexpr eng::JsonLimits kOutsideJsonLimits{};

/// Parses a JSON text from outside the process under kOutsideJsonLimits (or `limits`). Throws
/// eng::JsonLimitError past a bound and the parser's error for text that is not JSON; callers refuse
/// both as they refuse any other bad input. Any thread.
template <class BasicJson = Json>
BasicJson ParseOutsideJson(std::string_view text, const eng::JsonLimits& limits = kOutsideJsonLimits) {
  return eng::ParseBoundedJson<BasicJson>(text, limits);
}

/// The shared serializer. Records describe their fields with nlohmann's to_json/from_json (for
/// example NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT); a member declared as std::shared_ptr<Base>
/// of a registered Base is written with a leading "$type" member naming the concrete class and read
/// back into that class. Any thread.
class JsonUtil {
 public:
  /// The date-time format of every SDK value.
  static constexpr const char* kDateFormat = "yyyy-MM-dd HH:mm:sszzz";
  /// The member that names the concrete class of a value held through a base class.
  static constexpr const char* kTypeMember = "$type";

  /// The JSON text of a value.
  template <class T>
  static std::string ToJson(const T& value) {
    return Json(value).dump();
  }
  /// Reads a text as T; throws JsonReadException when it is not valid JSON for T. Numbers are read
  /// strictly: an integer type takes only whole numbers in its range, a bool only true/false.
  template <class T>
  static T FromJson(std::string_view text) {
    Json parsed;
    try {
      parsed = ParseOutsideJson(text);
    } catch (const std::exception& e) {
      throw JsonReadException(fmt_ReadError(text, FullTypeName<T>(), e.what()));
    }
    return FromJsonValue<T>(parsed, text);
  }
  /// Reads a parsed value as T (strict numbers as in FromJson).
  template <class T>
  static T FromJsonValue(const Json& value, std::string_view shownText = {});

  /// Registers Derived as a concrete class of Base under `name` (the "$type" text). Reading a Base
  /// with that name makes a Derived with its parameterless constructor and then reads its fields.
  /// Registering a name or class again replaces the earlier entry.
  template <class Base, class Derived>
  static void RegisterType(std::string name) {
    static_assert(std::is_base_of_v<Base, Derived>);
    static_assert(std::is_default_constructible_v<Derived>);
    TypeEntry entry;
    entry.name = name;
    entry.write = [](Json& j, const void* p) { j = *static_cast<const Derived*>(static_cast<const Base*>(p)); };
    entry.read = [](const Json& j) -> std::shared_ptr<void> {
      auto made = std::make_shared<Derived>();
      j.get_to(*made);
      return std::static_pointer_cast<void>(std::shared_ptr<Base>(made));
    };
    AddType(std::type_index(typeid(Base)), std::type_index(typeid(Derived)), std::move(entry));
  }
  /// Whether values held as Base are written with "$type" (Base has registered classes).
  static bool IsPolymorphicBase(std::type_index base);

  // Used by the shared_ptr serializer below.
  struct TypeEntry {
    std::string name;
    std::function<void(Json&, const void*)> write;           // the Base* as void*
    std::function<std::shared_ptr<void>(const Json&)> read;  // a shared_ptr<Base> as void
  };
  static const TypeEntry* FindByClass(std::type_index base, std::type_index derived, TypeEntry& copy);
  static const TypeEntry* FindByName(std::type_index base, const std::string& name, TypeEntry& copy);

 private:
  static void AddType(std::type_index base, std::type_index derived, TypeEntry entry);
  static std::string fmt_ReadError(std::string_view text, const std::string& type, const std::string& why);
  template <class T>
  static T ReadStrict(const Json& value);
};

namespace detail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {
  using Inner = T;
};
/// "null", "an object", "a string", ... for error texts.
template <class BasicJson>
const char* JsonKindName(const BasicJson& value) {
  using V = typename BasicJson::value_t;
  switch (value.type()) {
    case V::null:
      return "null";
    case V::object:
      return "an object";
    case V::array:
      return "an array";
    case V::string:
      return "a string";
    case V::boolean:
      return "a boolean";
    case V::number_integer:
    case V::number_unsigned:
      return "a whole number";
    case V::number_float:
      return "a number";
    case V::binary:
      return "binary data";
    case V::discarded:
      return "nothing";
  }
  return "an unknown value";
}
}  // namespace detail

template <class T>
T JsonUtil::ReadStrict(const Json& value) {
  if constexpr (detail::IsOptional<T>::value) {
    if (value.is_null()) return std::nullopt;
    return ReadStrict<typename detail::IsOptional<T>::Inner>(value);
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!value.is_boolean())
      throw JsonReadException(std::string("expected true or false, found ") + detail::JsonKindName(value));
    return value.get<bool>();
  } else if constexpr (std::is_integral_v<T>) {
    if (value.is_number_integer()) {
      if (value.is_number_unsigned()) {
        auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
          throw JsonReadException("the number " + value.dump() + " is out of range for " + FullTypeName<T>());
        return static_cast<T>(v);
      }
      auto v = value.get<std::int64_t>();
      if constexpr (std::is_unsigned_v<T>) {
        if (v < 0) throw JsonReadException("the number " + value.dump() + " is out of range for " + FullTypeName<T>());
        if (static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
          throw JsonReadException("the number " + value.dump() + " is out of range for " + FullTypeName<T>());
      } else {
        if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
            v > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
          throw JsonReadException("the number " + value.dump() + " is out of range for " + FullTypeName<T>());
      }
      return static_cast<T>(v);
    }
    if (value.is_number_float()) throw JsonReadException("expected a whole number, found " + value.dump());
    throw JsonReadException(std::string("expected a whole number, found ") + detail::JsonKindName(value));
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!value.is_number())
      throw JsonReadException(std::string("expected a number, found ") + detail::JsonKindName(value));
    return value.get<T>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!value.is_string())
      throw JsonReadException(std::string("expected a string, found ") + detail::JsonKindName(value));
    return value.get<std::string>();
  } else if constexpr (std::is_same_v<T, Json>) {
    return value;
  } else {
    return value.get<T>();
  }
}

template <class T>
T JsonUtil::FromJsonValue(const Json& value, std::string_view shownText) {
  try {
    return ReadStrict<T>(value);
  } catch (const JsonReadException& e) {
    throw JsonReadException(
        fmt_ReadError(shownText.empty() ? std::string_view(value.dump()) : shownText, FullTypeName<T>(), e.what()));
  } catch (const nlohmann::json::exception& e) {
    std::string shown = shownText.empty() ? value.dump() : std::string(shownText);
    throw JsonReadException(fmt_ReadError(shown, FullTypeName<T>(), e.what()));
  }
}

}  // namespace Zorvin

namespace nlohmann {
/// Optional values: null when empty.
template <class T>
struct adl_serializer<std::optional<T>> {
  template <class BasicJson>
  static void to_json(BasicJson& j, const std::optional<T>& v) {
    if (v) {
      j = *v;
    } else {
      j = nullptr;
    }
  }
  template <class BasicJson>
  static void from_json(const BasicJson& j, std::optional<T>& v) {
    if (j.is_null()) {
      v = std::nullopt;
    } else {
      v = j.template get<T>();
    }
  }
};

/// Values held through std::shared_ptr: null for an empty pointer; for a registered base class the
/// JSON object starts with "$type" naming the concrete class; otherwise the pointee's plain JSON.
template <class T>
struct adl_serializer<std::shared_ptr<T>> {
  template <class BasicJson>
  static void to_json(BasicJson& j, const std::shared_ptr<T>& p) {
    if (!p) {
      j = nullptr;
      return;
    }
    std::type_index dynamic = std::type_index(typeid(*p));
    Zorvin::JsonUtil::TypeEntry entry;
    if (Zorvin::JsonUtil::FindByClass(std::type_index(typeid(T)), dynamic, entry)) {
      Zorvin::Json fields;
      entry.write(fields, static_cast<const void*>(p.get()));
      Zorvin::Json out = Zorvin::Json::object();
      out[Zorvin::JsonUtil::kTypeMember] = entry.name;
      if (fields.is_object()) {
        for (auto& [k, v] : fields.items()) out[k] = v;
      }
      if constexpr (std::is_same_v<BasicJson, Zorvin::Json>) {
        j = std::move(out);
      } else {
        j = BasicJson::parse(out.dump());
      }
      return;
    }
    if constexpr (std::is_abstract_v<T> || !nlohmann::detail::has_to_json<BasicJson, T>::value) {
      throw Zorvin::ZSdkException("The class " + Zorvin::DemangleTypeName(dynamic.name()) +
                                  " is not registered as a kind of " + Zorvin::FullTypeName<T>());
    } else {
      j = *p;
    }
  }
  template <class BasicJson>
  static void from_json(const BasicJson& j, std::shared_ptr<T>& p) {
    if (j.is_null()) {
      p = nullptr;
      return;
    }
    if (j.is_object() && j.contains(Zorvin::JsonUtil::kTypeMember)) {
      const auto& nameValue = j.at(Zorvin::JsonUtil::kTypeMember);
      if (!nameValue.is_string()) throw Zorvin::JsonReadException(std::string("the \"$type\" member must be a string"));
      std::string name = nameValue.template get<std::string>();
      Zorvin::JsonUtil::TypeEntry entry;
      if (!Zorvin::JsonUtil::FindByName(std::type_index(typeid(T)), name, entry))
        throw Zorvin::JsonReadException("\"$type\" \"" + name + "\" is not a registered kind of " +
                                        Zorvin::FullTypeName<T>());
      Zorvin::Json fields;
      if constexpr (std::is_same_v<BasicJson, Zorvin::Json>) {
        fields = j;
      } else {
        fields = Zorvin::Json::parse(j.dump());
      }
      fields.erase(Zorvin::JsonUtil::kTypeMember);
      p = std::static_pointer_cast<T>(entry.read(fields));
      return;
    }
    if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T> ||
                  !nlohmann::detail::has_from_json<BasicJson, T>::value) {
      throw Zorvin::JsonReadException("a value of " + Zorvin::FullTypeName<T>() + " needs a \"$type\" member");
    } else {
      auto made = std::make_shared<T>();
      j.get_to(*made);
      p = made;
    }
  }
};
}  // namespace nlohmann
