// Prefab: a JSON tree of objects (prefab, UI template, or the roots of a scene file) ready to be
// instantiated. Depends on nlohmann-json and AssetError.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

/// A loaded prefab or UI template (format: docs/resources.md). Immutable once loaded and shared by
/// every instance; instantiate it with eng::Instantiate. Main thread only.
class Prefab {
 public:
  /// Parses and checks a prefab (every kind, field name and value shape); throws AssetError naming
  /// `file`, the object and the field. `path` is the resource path it was loaded under, if any.
  static std::shared_ptr<Prefab> Parse(const std::string& text, const std::string& file, const std::string& path = "");
  /// Same, from an already parsed tree.
  static std::shared_ptr<Prefab> FromJson(nlohmann::json root, const std::string& file, const std::string& path = "");

  /// The file it was read from (used in error texts).
  const std::string& file() const { return _file; }
  /// The resource path ("UI/ShopPanel"), or empty.
  const std::string& path() const { return _path; }
  /// The root object's description.
  const nlohmann::json& root() const { return _root; }
  /// The root object's name.
  std::string name() const;
  /// "Kind.field" targets that receive a Tiled rectangle's size (the "objectSize" key of the root).
  std::vector<std::string> objectSizeTargets() const;

 private:
  Prefab() = default;
  std::string _file;
  std::string _path;
  nlohmann::json _root;
};

}  // namespace eng
