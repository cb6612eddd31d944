// FieldTraits: value readers shared by the field types (numbers, vectors, colours).
#include "engine/res/FieldTraits.h"

#include <cmath>
#include <cstdio>

namespace eng {

namespace detail {

std::string DescribeValue(const nlohmann::json& v) {
  std::string text = v.dump();
  constexpr std::size_t kMaxChars = 48;
  if (text.size() > kMaxChars) text = text.substr(0, kMaxChars) + "...";
  return text;
}

void ThrowExpected(const std::string& expected, const nlohmann::json& got) {
  throw FieldValueError("expected " + expected + ", got " + DescribeValue(got));
}

float ReadNumber(const nlohmann::json& v, const char* expected) {
  if (!v.is_number()) ThrowExpected(expected, v);
  const double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > kMaxAssetNumber) ThrowExpected("a finite number within -1000000..1000000", v);
  return static_cast<float>(d);
}

long long ReadInteger(const nlohmann::json& v, long long lo, long long hi) {
  const std::string expected = "an integer within " + std::to_string(lo) + ".." + std::to_string(hi);
  if (v.is_number_unsigned()) {
    if (v.get<unsigned long long>() > static_cast<unsigned long long>(hi)) ThrowExpected(expected, v);
    return static_cast<long long>(v.get<unsigned long long>());
  }
  if (v.is_number_integer()) {
    if (v.get<long long>() < lo || v.get<long long>() > hi) ThrowExpected(expected, v);
    return v.get<long long>();
  }
  // 3.0 is what some tools write for 3; the range is checked before converting (1e20 does not fit).
  if (v.is_number_float()) {
    const double d = v.get<double>();
    if (!std::isfinite(d) || d != std::floor(d)) ThrowExpected("an integer", v);
    if (std::fabs(d) >= 9.2e18 || d < static_cast<double>(lo) || d > static_cast<double>(hi))
      ThrowExpected(expected, v);
    return static_cast<long long>(d);
  }
  ThrowExpected("an integer", v);
}

bool LookupEnumName(const std::vector<std::pair<std::string, long long>>& table, const std::string& name,
                    long long& out) {
  for (auto& [n, value] : table)
    if (n == name) {
      out = value;
      return true;
    }
  return false;
}

namespace {
// Reads [a, b, ...] or {"k": ...} into `out` (count values, keys in `keys`); missing object keys keep
// their defaults, missing array items are an error unless `minItems` allows them.
bool ReadComponents(const nlohmann::json& v, float* out, std::size_t count, std::size_t minItems, const char* keys) {
  if (v.is_array()) {
    if (v.size() < minItems || v.size() > count) return false;
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number()) return false;
      out[i] = ReadNumber(v[i], "a number");
    }
    return true;
  }
  if (v.is_object()) {
    for (auto& [key, item] : v.items()) {
      if (key.size() != 1) return false;
      const char* at = nullptr;
      for (std::size_t i = 0; i < count; ++i)
        if (keys[i] == key[0]) at = keys + i;
      if (!at || !item.is_number()) return false;
      out[at - keys] = ReadNumber(item, "a number");
    }
    return true;
  }
  return false;
}
}  // namespace

}  // namespace detail

void FieldTraits<Vec2>::Read(const nlohmann::json& v, Vec2& out, FieldReadContext&) {
  float c[2] = {0, 0};
  if (!detail::ReadComponents(v, c, 2, 2, "xy")) detail::ThrowExpected(Expected(), v);
  out = {c[0], c[1]};
}

void FieldTraits<Vec3>::Read(const nlohmann::json& v, Vec3& out, FieldReadContext&) {
  // [x, y] is accepted with z = 0: the game is drawn on the z = 0 plane.
  float c[3] = {0, 0, 0};
  if (!detail::ReadComponents(v, c, 3, 2, "xyz")) detail::ThrowExpected(Expected(), v);
  out = {c[0], c[1], c[2]};
}

void FieldTraits<Color>::Read(const nlohmann::json& v, Color& out, FieldReadContext&) {
  if (v.is_string()) {
    Color parsed;
    if (!Color::TryParseHtml(v.get<std::string>().c_str(), parsed)) detail::ThrowExpected(Expected(), v);
    out = parsed;
    return;
  }
  float c[4] = {1, 1, 1, 1};
  if (!detail::ReadComponents(v, c, 4, 3, "rgba")) detail::ThrowExpected(Expected(), v);
  out = {c[0], c[1], c[2], c[3]};
}

}  // namespace eng
