// FieldTraits: value readers shared by the field types (numbers, vectors, colours).
#include "engine/res/FieldTraits.h"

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
  return v.get<float>();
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
      out[i] = v[i].get<float>();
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
      out[at - keys] = item.get<float>();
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
