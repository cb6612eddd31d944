// AssetError: the one error raised for an asset that cannot be built (prefab, scene file, Tiled map).
// Depends on the standard library only.
#pragma once

#include <stdexcept>
#include <string>

namespace eng {

/// A malformed or unbuildable asset. `what()` is one line: "<file>: object <object>: field '<field>':
/// <problem>" (object and field parts left out when they do not apply; an object part that names its
/// own kind, such as "tile layer 'Decor'" or "sheet 'Skin' record 3", goes without the word "object"),
/// so a designer can find the spot in the editor. Thrown on the main thread by loaders, Instantiate and scene builders.
class AssetError : public std::runtime_error {
 public:
  /// `object` is a hierarchy path in prefabs and scene files, or "id N" (with the name) in Tiled maps.
  AssetError(std::string file, std::string object, std::string field, std::string problem);

  /// The asset file (path as given to the loader).
  const std::string& file() const { return _file; }
  /// The object inside the file, or empty.
  const std::string& object() const { return _object; }
  /// The field (or Tiled property) name, or empty.
  const std::string& field() const { return _field; }
  /// What was wrong and what was expected, without the location.
  const std::string& problem() const { return _problem; }

  /// Formats the one-line message used by what().
  static std::string Format(const std::string& file, const std::string& object, const std::string& field,
                            const std::string& problem);

 private:
  std::string _file;
  std::string _object;
  std::string _field;
  std::string _problem;
};

}  // namespace eng
