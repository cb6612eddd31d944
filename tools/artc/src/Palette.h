// artc: palette files and colour substitution. A palette file names the colour roles that the art
// uses ("base": role -> the exact #rrggbb written in the SVG) and any number of palettes that give
// roles new colours. Applying a palette rewrites those colours in the SVG text before parsing, so
// every texture variant is cut from one source.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace artc {

struct Palette {
  std::string name;
  int id = -1;                                ///< optional numeric id (skin id), -1 when absent
  std::string title;                          ///< display name
  std::map<std::string, std::string> colors;  ///< role -> #rrggbb (lower case)
};

struct PaletteFile {
  std::string path;
  std::map<std::string, std::string> base;  ///< role -> #rrggbb as written in the sources
  std::vector<Palette> palettes;

  /// The palette called `name`; throws ArtError naming the file when there is none.
  const Palette& Find(const std::string& name) const;
};

/// Reads and checks a palette file: colours are #rrggbb, every palette role exists in "base",
/// base colours are distinct, palette names unique.
PaletteFile LoadPaletteFile(const std::string& path);

/// Replaces every #rrggbb of the text that is a base colour of a role recoloured by `palette`
/// (case-insensitive; all replacements at once, so one role's new colour is never taken for
/// another role's base).
std::string ApplyPalette(const std::string& svgText, const PaletteFile& file, const Palette& palette);

}  // namespace artc
