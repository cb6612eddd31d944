// artc: reading JSON sources with errors that name the file, the line and the key. Shared by the
// manifest, the palette file and the atlas index reader.
#pragma once

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>

namespace artc {

/// Parses `path` (ordered keys kept); a syntax error names the file, line and column.
nlohmann::ordered_json ReadJsonFile(const std::string& path);

/// Reads a whole text file; throws ArtError naming the file when it cannot be read.
std::string ReadTextFile(const std::string& path);

/// A view of one JSON value with its location ("frames[2].box") for error messages.
class JsonNode {
 public:
  JsonNode(const std::string& file, const nlohmann::ordered_json& value, std::string where)
      : _file(&file), _value(&value), _where(std::move(where)) {}

  const nlohmann::ordered_json& Value() const { return *_value; }
  const std::string& Where() const { return _where; }
  const std::string& File() const { return *_file; }

  bool Has(const std::string& key) const { return _value->is_object() && _value->contains(key); }
  JsonNode Child(const std::string& key) const;
  JsonNode At(std::size_t index) const;
  std::size_t Size() const { return _value->size(); }

  /// Fails unless the value is an object whose keys are all among `allowed`.
  void ExpectObject(std::initializer_list<const char*> allowed) const;
  void ExpectArray() const;

  std::string String(const std::string& key) const;
  std::string String(const std::string& key, const std::string& fallback) const;
  double Number(const std::string& key, double fallback) const;
  double Number(const std::string& key) const;
  int Int(const std::string& key, int fallback) const;
  bool Bool(const std::string& key, bool fallback) const;

  std::string AsString() const;
  double AsNumber() const;

  /// Throws ArtError "<file>: <where>: <what>".
  [[noreturn]] void Fail(const std::string& what) const;

 private:
  const std::string* _file;
  const nlohmann::ordered_json* _value;
  std::string _where;
};

}  // namespace artc
