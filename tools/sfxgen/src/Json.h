// sfxgen: a view of one JSON value with its location, so a bad key reads as
// "<file>: clips[3].env.attack: expected a number".
#pragma once

#include "SynthError.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>

namespace sfxgen {

/// Parses a JSON file; a syntax error names the file, line and column.
nlohmann::json ReadJson(const std::string& path);

class Json {
 public:
  Json(const std::string& file, const nlohmann::json& v, std::string where)
      : _file(&file), _v(&v), _where(std::move(where)) {}

  const nlohmann::json& Value() const { return *_v; }
  const std::string& Where() const { return _where; }
  bool Has(const std::string& key) const { return _v->is_object() && _v->contains(key); }
  Json operator[](const std::string& key) const;
  Json operator[](std::size_t i) const;
  std::size_t Size() const { return _v->size(); }

  void ExpectObject(std::initializer_list<const char*> allowed) const;
  void ExpectArray() const;
  double Number() const;
  double Number(const std::string& key, double fallback) const { return Has(key) ? (*this)[key].Number() : fallback; }
  double Positive(const std::string& key, double fallback) const;
  std::string Str() const;
  std::string Str(const std::string& key, const std::string& fallback) const {
    return Has(key) ? (*this)[key].Str() : fallback;
  }
  bool Bool(const std::string& key, bool fallback) const;
  int Int(const std::string& key, int fallback) const;

  [[noreturn]] void Fail(const std::string& what) const {
    throw SynthError(*_file + ": " + (_where.empty() ? "top level" : _where) + ": " + what);
  }

 private:
  const std::string* _file;
  const nlohmann::json* _v;
  std::string _where;
};

}  // namespace sfxgen
