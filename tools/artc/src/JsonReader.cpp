/*
 * Loads JSON and gives typed access to it, turning syntax and type faults into ArtError messages
 * that carry a location. ReadJsonFile parses the document; a JsonNode then walks it by key or
 * index, and each step extends the location string, so "frames" becomes "frames[2]" and then
 * "frames[2].box". Nodes hold pointers to the file name and the parsed value, not copies, so both
 * must outlive them.
 */
#include "JsonReader.h"

#include "ArtError.h"

#include <fstream>
#include <sstream>

namespace artc {

std::string ReadTextFile(const std::string& path) {
  // Binary mode stops Windows from translating line endings, so the text holds the file's bytes
  // unchanged.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw ArtError(path + ": cannot open the file for reading");
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

nlohmann::ordered_json ReadJsonFile(const std::string& path) {
  const std::string text = ReadTextFile(path);
  try {
    return nlohmann::ordered_json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // Turn the byte offset into a line and column a text editor shows.
    std::size_t line = 1, col = 1;
    const std::size_t end = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
    for (std::size_t i = 0; i < end; ++i) {
      if (text[i] == '\n') {
        ++line;
        col = 1;
      } else {
        ++col;
      }
    }
    std::string what = e.what();
    // The library's message opens with a bracketed id that spells "parse_error" with an
    // underscore, so this search skips it and keeps the readable part.
    if (const auto p = what.find("parse error"); p != std::string::npos) {
      what = what.substr(p);
    }
    throw ArtError(path + ":" + std::to_string(line) + ":" + std::to_string(col) + ": invalid JSON (" + what + ")");
  }
}

void JsonNode::Fail(const std::string& what) const {
  throw ArtError(*_file + ": " + (_where.empty() ? std::string("top level") : _where) + ": " + what);
}

JsonNode JsonNode::Child(const std::string& key) const {
  // The const operator[] below has undefined behaviour for a missing key, so this test must come
  // first. Has is also false for a non-object, which is therefore reported as a missing key.
  if (!Has(key)) {
    Fail("missing key \"" + key + "\"");
  }
  return JsonNode(*_file, (*_value)[key], _where.empty() ? key : _where + "." + key);
}

// The index is not checked here: callers must keep it below Size() on an array.
JsonNode JsonNode::At(std::size_t index) const {
  return JsonNode(*_file, (*_value)[index], _where + "[" + std::to_string(index) + "]");
}

void JsonNode::ExpectObject(std::initializer_list<const char*> allowed) const {
  if (!_value->is_object()) {
    Fail(std::string("expected an object, found ") + _value->type_name());
  }
  for (const auto& item : _value->items()) {
    bool ok = false;
    for (const char* a : allowed) {
      ok = ok || item.key() == a;
    }
    if (!ok) {
      std::string list;
      for (const char* a : allowed) {
        list += (list.empty() ? "" : ", ") + std::string(a);
      }
      Fail("unknown key \"" + item.key() + "\" (expected one of: " + list + ")");
    }
  }
}

void JsonNode::ExpectArray() const {
  if (!_value->is_array()) {
    Fail(std::string("expected an array, found ") + _value->type_name());
  }
}

std::string JsonNode::AsString() const {
  if (!_value->is_string()) {
    Fail(std::string("expected a string, found ") + _value->type_name());
  }
  return _value->get<std::string>();
}

double JsonNode::AsNumber() const {
  if (!_value->is_number()) {
    Fail(std::string("expected a number, found ") + _value->type_name());
  }
  return _value->get<double>();
}

std::string JsonNode::String(const std::string& key) const { return Child(key).AsString(); }

// The fallback stands in for an absent key; a present value of the wrong type, null included,
// still fails.
std::string JsonNode::String(const std::string& key, const std::string& fallback) const {
  return Has(key) ? Child(key).AsString() : fallback;
}

double JsonNode::Number(const std::string& key) const { return Child(key).AsNumber(); }

double JsonNode::Number(const std::string& key, double fallback) const {
  return Has(key) ? Child(key).AsNumber() : fallback;
}

int JsonNode::Int(const std::string& key, int fallback) const {
  if (!Has(key)) {
    return fallback;
  }
  const JsonNode n = Child(key);
  // A number written 2.0 is stored as floating point, so it is rejected here although it is whole.
  if (!n.Value().is_number_integer()) {
    n.Fail(std::string("expected an integer, found ") + n.Value().type_name());
  }
  return n.Value().get<int>();
}

bool JsonNode::Bool(const std::string& key, bool fallback) const {
  if (!Has(key)) {
    return fallback;
  }
  const JsonNode n = Child(key);
  if (!n.Value().is_boolean()) {
    n.Fail(std::string("expected true or false, found ") + n.Value().type_name());
  }
  return n.Value().get<bool>();
}

}  // namespace artc
