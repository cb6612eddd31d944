/*
 * Loads JSON text and reads typed values out of it, turning a syntax error, missing key or wrong
 * type into a SynthError that says where it happened. Indexing a view yields a child view with a
 * longer location string, and the typed getters report through that location. Views borrow the
 * file name and the parsed value by pointer, so both must outlive every view made from them.
 */
#include "Json.h"

#include <fstream>
#include <sstream>

namespace sfxgen {

nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SynthError(path + ": cannot open the file for reading");
  std::ostringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    std::size_t line = 1, col = 1;
    for (std::size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        col = 1;
      } else {
        ++col;
      }
    }
    throw SynthError(path + ":" + std::to_string(line) + ":" + std::to_string(col) + ": invalid JSON");
  }
}

Json Json::operator[](const std::string& key) const {
  // Has is also false when the value is not an object, so indexing a number or array by key ends
  // here and not inside the library.
  if (!Has(key)) Fail("missing key \"" + key + "\"");
  return Json(*_file, (*_v)[key], _where.empty() ? key : _where + "." + key);
}

// There is no range check here; callers keep i below Size().
Json Json::operator[](std::size_t i) const { return Json(*_file, (*_v)[i], _where + "[" + std::to_string(i) + "]"); }

// Refusing unknown keys makes a misspelt optional key an error instead of a silent fallback.
// Absent keys are not reported here.
void Json::ExpectObject(std::initializer_list<const char*> allowed) const {
  if (!_v->is_object()) Fail(std::string("expected an object, found ") + _v->type_name());
  for (const auto& item : _v->items()) {
    bool ok = false;
    std::string list;
    for (const char* a : allowed) {
      ok = ok || item.key() == a;
      list += (list.empty() ? "" : ", ") + std::string(a);
    }
    if (!ok) Fail("unknown key \"" + item.key() + "\" (expected one of: " + list + ")");
  }
}

void Json::ExpectArray() const {
  if (!_v->is_array()) Fail(std::string("expected an array, found ") + _v->type_name());
}

double Json::Number() const {
  if (!_v->is_number()) Fail(std::string("expected a number, found ") + _v->type_name());
  return _v->get<double>();
}

double Json::Positive(const std::string& key, double fallback) const {
  const double v = Number(key, fallback);
  // The fallback should itself be above 0: with the key absent, this lookup would report a missing
  // key instead.
  if (!(v > 0)) (*this)[key].Fail("expected a number above 0");
  return v;
}

std::string Json::Str() const {
  if (!_v->is_string()) Fail(std::string("expected a string, found ") + _v->type_name());
  return _v->get<std::string>();
}

bool Json::Bool(const std::string& key, bool fallback) const {
  if (!Has(key)) return fallback;
  const Json n = (*this)[key];
  if (!n.Value().is_boolean()) n.Fail("expected true or false");
  return n.Value().get<bool>();
}

int Json::Int(const std::string& key, int fallback) const {
  if (!Has(key)) return fallback;
  const Json n = (*this)[key];
  // A number written as 3.0 is stored as floating point and is refused.
  if (!n.Value().is_number_integer()) n.Fail("expected an integer");
  return n.Value().get<int>();
}

}  // namespace sfxgen
