// Tolerant typed reads of record members.
#include "game/data/RecordJson.h"

#include <limits>
#include <stdexcept>

namespace Tavro::RecordJson {

namespace {
// ReadRecord catches this throw, reports Unreadable with the message and resets the record to T{}.
// A text under "coin" gives "coin: expected an integer, found string".
[[noreturn]] void WrongKind(const char* key, const char* expected, const nlohmann::json& value) {
  throw std::runtime_error(std::string(key) + ": expected " + expected + ", found " + value.type_name());
}
}  // namespace

// A missing or null member returns early and leaves `out` as the caller constructed it, so a
// record keeps its defaults.
void ReadInt(const nlohmann::json& object, const char* key, int& out) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return;
  // A number written with a fraction, such as 3.0, is a float to the parser and is refused here
  // rather than truncated.
  if (!it->is_number_integer()) WrongKind(key, "an integer", *it);
  // The parser reads non-negative literals as unsigned: 18446744073709551615 must not wrap to -1.
  const bool fits = it->is_number_unsigned() ? it->get<unsigned long long>() <=
                                                   static_cast<unsigned long long>(std::numeric_limits<int>::max())
                                             : it->get<long long>() >= std::numeric_limits<int>::min() &&
                                                   it->get<long long>() <= std::numeric_limits<int>::max();
  if (!fits) throw std::runtime_error(std::string(key) + ": integer out of range");
  // The range check has already passed, so neither the signed read nor the narrowing can change
  // the value.
  out = static_cast<int>(it->get<long long>());
}

void ReadBool(const nlohmann::json& object, const char* key, bool& out) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return;
  // The numbers 0 and 1 do not count as booleans and throw.
  if (!it->is_boolean()) WrongKind(key, "true or false", *it);
  out = it->get<bool>();
}

void ReadString(const nlohmann::json& object, const char* key, std::string& out) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return;
  if (!it->is_string()) WrongKind(key, "a text", *it);
  out = it->get<std::string>();
}

}  // namespace Tavro::RecordJson
