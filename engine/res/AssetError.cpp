// AssetError: formatting of the one-line asset error.
#include "engine/res/AssetError.h"

#include <utility>

namespace eng {

AssetError::AssetError(std::string file, std::string object, std::string field, std::string problem)
    : std::runtime_error(Format(file, object, field, problem)),
      _file(std::move(file)),
      _object(std::move(object)),
      _field(std::move(field)),
      _problem(std::move(problem)) {}

std::string AssetError::Format(const std::string& file, const std::string& object, const std::string& field,
                               const std::string& problem) {
  std::string out = file.empty() ? std::string("<no file>") : file;
  // A part that names its own kind ("tile layer 'Decor'", "tileset 'ground'", "sheet 'Skin' record 3")
  // reads as it is; an object id or path gets the word "object" before it.
  static const char* const kNamedKinds[] = {"layer ",       "tile layer ", "object layer ",
                                            "group layer ", "tileset ",    "sheet "};
  bool named = false;
  for (const char* kind : kNamedKinds) named = named || object.rfind(kind, 0) == 0;
  if (!object.empty()) out += (named ? ": " : ": object ") + object;
  if (!field.empty()) out += ": field '" + field + "'";
  out += ": " + problem;
  // One line: a designer greps for it, and the debug log is line based.
  for (char& c : out)
    if (c == '\n' || c == '\r') c = ' ';
  return out;
}

}  // namespace eng
