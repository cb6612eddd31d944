// FieldTraits: how each supported field type is read from an asset value and copied when cloning.
// Depends on nlohmann-json, Math, GameObject, Transform (for references).
#pragma once

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace eng {

class Prefab;

/// Thrown by a field reader when a value has the wrong shape; the text says what was expected and
/// what was found. Builders catch it and add the file, object and field (see AssetError).
struct FieldValueError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// What a field reader needs from the builder: resolving object references of the tree being built.
/// Main thread only.
class FieldReadContext {
 public:
  virtual ~FieldReadContext() = default;
  /// Resolves a reference value (a path string, {"path": ...}, {"id": ...}, a Tiled object id number;
  /// see docs/resources.md) to an object; nullptr for JSON null. Throws FieldValueError when the value
  /// has the wrong shape or names nothing.
  virtual GameObject* ResolveObject(const nlohmann::json& value) = 0;
  /// Loads a prefab named by a field value (a resource path); nullptr for JSON null; throws
  /// FieldValueError when nothing is found.
  virtual std::shared_ptr<Prefab> ResolvePrefab(const nlohmann::json& value) = 0;
  /// True while an asset is only being checked: references are checked for shape, not resolved.
  virtual bool dryRun() const { return false; }
};

/// Originals to copies while cloning a tree: references into the cloned subtree go to the copies,
/// references to anything else stay as they are.
class CloneMap {
 public:
  void Add(const Object* original, Object* copy) { _map[original] = copy; }
  /// The copy of `original`, or `original` itself when it lies outside the cloned tree.
  template <class T>
  T* Map(T* original) const {
    if (!original) return nullptr;
    auto it = _map.find(static_cast<const Object*>(original));
    return it == _map.end() ? original : static_cast<T*>(it->second);
  }

 private:
  std::unordered_map<const Object*, Object*> _map;
};

/// Largest magnitude of a number read into a float field, a vector or a transform: 1e6 (world units
/// for positions and sizes, and the same bound for speeds, times and factors). Physics and drawing
/// work far inside it; infinity, NaN and numbers like 1e39 (infinite as a float) would reach Box2D
/// and abort the program, so they are refused when the asset is read.
inline constexpr double kMaxAssetNumber = 1e6;

namespace detail {
/// A short, one-line rendering of a value for error texts.
std::string DescribeValue(const nlohmann::json& v);
[[noreturn]] void ThrowExpected(const std::string& expected, const nlohmann::json& got);
/// Reads a finite number within +-kMaxAssetNumber; throws FieldValueError naming `expected` for a
/// value that is not a number, and the range for one outside it.
float ReadNumber(const nlohmann::json& v, const char* expected);
/// Reads an integer within [lo, hi] (3.0 counts as 3); throws FieldValueError otherwise.
long long ReadInteger(const nlohmann::json& v, long long lo, long long hi);
/// Looks up a registered enum name; false when the table has no such name.
bool LookupEnumName(const std::vector<std::pair<std::string, long long>>& table, const std::string& name,
                    long long& out);
}  // namespace detail

/// Names of an enum's values for asset files (registered with ComponentRegistry::RegisterEnum).
template <class E>
struct EnumNames {
  static std::vector<std::pair<std::string, long long>>& Table() {
    static std::vector<std::pair<std::string, long long>> table;
    return table;
  }
};

/// Primary template: a field of an unsupported type fails to compile here.
template <class T, class Enable = void>
struct FieldTraits;

template <>
struct FieldTraits<bool> {
  static std::string Expected() { return "true or false"; }
  static void Read(const nlohmann::json& v, bool& out, FieldReadContext&) {
    if (v.is_boolean()) out = v.get<bool>();
    // Integer 0/1 is what older exports and stored settings use for switches.
    else if (v.is_number_integer() && (v.get<long long>() == 0 || v.get<long long>() == 1))
      out = v.get<long long>() == 1;
    else
      detail::ThrowExpected(Expected(), v);
  }
  static void Copy(const bool& s, bool& d, const CloneMap&) { d = s; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static std::string Expected() { return "an integer"; }
  static void Read(const nlohmann::json& v, T& out, FieldReadContext&) {
    // Bounded by the field's type and by long long (an unsigned 64-bit field takes up to its max).
    constexpr long long lo = std::is_signed_v<T> ? static_cast<long long>(std::numeric_limits<T>::min()) : 0;
    constexpr long long hi = sizeof(T) < sizeof(long long) || std::is_signed_v<T>
                                 ? static_cast<long long>(std::numeric_limits<T>::max())
                                 : std::numeric_limits<long long>::max();
    out = static_cast<T>(detail::ReadInteger(v, lo, hi));
  }
  static void Copy(const T& s, T& d, const CloneMap&) { d = s; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static std::string Expected() { return "a number"; }
  static void Read(const nlohmann::json& v, T& out, FieldReadContext&) {
    out = static_cast<T>(detail::ReadNumber(v, "a number"));
  }
  static void Copy(const T& s, T& d, const CloneMap&) { d = s; }
};

template <>
struct FieldTraits<std::string> {
  static std::string Expected() { return "a text"; }
  static void Read(const nlohmann::json& v, std::string& out, FieldReadContext&) {
    if (!v.is_string()) detail::ThrowExpected(Expected(), v);
    out = v.get<std::string>();
  }
  static void Copy(const std::string& s, std::string& d, const CloneMap&) { d = s; }
};

template <>
struct FieldTraits<Vec2> {
  static std::string Expected() { return "a 2D vector ([x, y] or {\"x\": .., \"y\": ..})"; }
  static void Read(const nlohmann::json& v, Vec2& out, FieldReadContext& ctx);
  static void Copy(const Vec2& s, Vec2& d, const CloneMap&) { d = s; }
};

template <>
struct FieldTraits<Vec3> {
  static std::string Expected() { return "a vector ([x, y, z] or {\"x\": .., \"y\": .., \"z\": ..})"; }
  static void Read(const nlohmann::json& v, Vec3& out, FieldReadContext& ctx);
  static void Copy(const Vec3& s, Vec3& d, const CloneMap&) { d = s; }
};

template <>
struct FieldTraits<Color> {
  static std::string Expected() { return "a colour (\"#RRGGBB\", \"#RRGGBBAA\", [r, g, b, a] or {\"r\": ..})"; }
  static void Read(const nlohmann::json& v, Color& out, FieldReadContext& ctx);
  static void Copy(const Color& s, Color& d, const CloneMap&) { d = s; }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static std::string Expected() {
    std::string names;
    for (auto& [name, value] : EnumNames<E>::Table()) names += (names.empty() ? "" : ", ") + name;
    return names.empty() ? std::string("an integer") : "one of " + names + " (or its integer value)";
  }
  static void Read(const nlohmann::json& v, E& out, FieldReadContext&) {
    const auto& table = EnumNames<E>::Table();
    long long value = 0;
    if (v.is_number_integer()) {
      // An integer must be one of the named values (any integer when no names are registered).
      if (v.is_number_unsigned() &&
          v.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
        detail::ThrowExpected(Expected(), v);
      value = v.get<long long>();
      bool named = table.empty();
      for (auto& entry : table) named = named || entry.second == value;
      if (!named) detail::ThrowExpected(Expected(), v);
    } else if (v.is_string() && detail::LookupEnumName(table, v.get<std::string>(), value)) {
    } else {
      detail::ThrowExpected(Expected(), v);
    }
    out = static_cast<E>(value);
  }
  static void Copy(const E& s, E& d, const CloneMap&) { d = s; }
};

namespace detail {
/// The object itself, its Transform, or its first component of kind T.
template <class T>
T* PickFrom(GameObject* go) {
  if (!go) return nullptr;
  if constexpr (std::is_same_v<T, GameObject>) {
    return go;
  } else if constexpr (std::is_same_v<T, Transform>) {
    return go->transform();
  } else {
    T* c = go->GetComponent<T>();
    if (!c) throw FieldValueError("the referenced object '" + go->Path() + "' has no component of the field's kind");
    return c;
  }
}
}  // namespace detail

/// A raw pointer to an object or component (valid while the target lives; prefer Ref<T>).
template <class T>
struct FieldTraits<T*, std::enable_if_t<std::is_base_of_v<Object, T>>> {
  static std::string Expected() { return "an object reference (path, {\"id\": ..} or null)"; }
  static void Read(const nlohmann::json& v, T*& out, FieldReadContext& ctx) {
    GameObject* go = ctx.ResolveObject(v);
    out = ctx.dryRun() ? nullptr : detail::PickFrom<T>(go);
  }
  static void Copy(T* const& s, T*& d, const CloneMap& m) { d = m.Map(s); }
};

/// A weak reference to an object or component.
template <class T>
struct FieldTraits<Ref<T>> {
  static std::string Expected() { return FieldTraits<T*>::Expected(); }
  static void Read(const nlohmann::json& v, Ref<T>& out, FieldReadContext& ctx) {
    T* p = nullptr;
    FieldTraits<T*>::Read(v, p, ctx);
    out = Ref<T>(p);
  }
  static void Copy(const Ref<T>& s, Ref<T>& d, const CloneMap& m) { d = Ref<T>(m.Map(s.get())); }
};

/// A prefab or UI template loaded by resource path (see Resources).
template <>
struct FieldTraits<std::shared_ptr<Prefab>> {
  static std::string Expected() { return "a prefab path (text) or null"; }
  static void Read(const nlohmann::json& v, std::shared_ptr<Prefab>& out, FieldReadContext& ctx) {
    if (!v.is_null() && !v.is_string()) detail::ThrowExpected(Expected(), v);
    out = ctx.dryRun() ? nullptr : ctx.ResolvePrefab(v);
  }
  static void Copy(const std::shared_ptr<Prefab>& s, std::shared_ptr<Prefab>& d, const CloneMap&) { d = s; }
};

/// A list of any supported element type, written as a JSON array.
template <class E>
struct FieldTraits<std::vector<E>> {
  static std::string Expected() { return "a list of " + FieldTraits<E>::Expected(); }
  static void Read(const nlohmann::json& v, std::vector<E>& out, FieldReadContext& ctx) {
    if (!v.is_array()) detail::ThrowExpected(Expected(), v);
    std::vector<E> items(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
      try {
        FieldTraits<E>::Read(v[i], items[i], ctx);
      } catch (const FieldValueError& e) {
        throw FieldValueError("item " + std::to_string(i) + ": " + e.what());
      }
    }
    out = std::move(items);
  }
  static void Copy(const std::vector<E>& s, std::vector<E>& d, const CloneMap& m) {
    d.resize(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) FieldTraits<E>::Copy(s[i], d[i], m);
  }
};

}  // namespace eng
