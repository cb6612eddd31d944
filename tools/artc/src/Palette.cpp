/*
 * Loads colour palettes and recolours SVG text with them. The file's "base" object gives each role
 * one colour, and a palette maps some of those roles to new colours. ApplyPalette joins the two by
 * role into a map from old colour to new and replaces matches in the text. Colours are held in
 * lower case throughout, so comparisons ignore how they were written.
 */
#include "Palette.h"

#include "ArtError.h"
#include "JsonReader.h"

#include <cctype>
#include <set>

namespace artc {
namespace {

// The length test comes first, so the indexing that follows stays in range.
bool IsHexColor(const std::string& s) {
  if (s.size() != 7 || s[0] != '#') return false;
  for (std::size_t i = 1; i < 7; ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return true;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string ReadColor(const JsonNode& n) {
  const std::string s = n.AsString();
  if (!IsHexColor(s)) n.Fail("expected a colour written #rrggbb, found \"" + s + "\"");
  return Lower(s);
}

}  // namespace

// The reference points into `palettes`, so it is valid while this object lives and that vector is
// not changed.
const Palette& PaletteFile::Find(const std::string& name) const {
  for (const Palette& p : palettes) {
    if (p.name == name) return p;
  }
  throw ArtError(path + ": no palette named \"" + name + "\"");
}

PaletteFile LoadPaletteFile(const std::string& path) {
  const auto json = ReadJsonFile(path);
  const JsonNode root(path, json, "");
  root.ExpectObject({"base", "palettes", "comment"});
  PaletteFile file;
  file.path = path;
  const JsonNode base = root.Child("base");
  if (!base.Value().is_object()) base.Fail("expected an object of role -> #rrggbb");
  std::set<std::string> seen;
  for (const auto& item : base.Value().items()) {
    const std::string c = ReadColor(base.Child(item.key()));
    // Colours must be unique because ApplyPalette sees a colour in the SVG, not its role.
    // ReadColor has lowered the case, so "#FF0000" and "#ff0000" count as the same.
    if (!seen.insert(c).second) base.Child(item.key()).Fail("colour " + c + " is used by two roles");
    file.base[item.key()] = c;
  }
  const JsonNode list = root.Child("palettes");
  list.ExpectArray();
  std::set<std::string> names;
  for (std::size_t i = 0; i < list.Size(); ++i) {
    const JsonNode n = list.At(i);
    n.ExpectObject({"name", "id", "title", "colors"});
    Palette p;
    p.name = n.String("name");
    p.id = n.Int("id", -1);
    p.title = n.String("title", p.name);
    if (!names.insert(p.name).second) n.Fail("palette \"" + p.name + "\" is defined twice");
    const JsonNode colors = n.Child("colors");
    if (!colors.Value().is_object()) colors.Fail("expected an object of role -> #rrggbb");
    for (const auto& item : colors.Value().items()) {
      // ApplyPalette relies on this check: its base.at(role) would throw std::out_of_range for an
      // unknown role.
      if (!file.base.contains(item.key())) {
        colors.Fail("unknown role \"" + item.key() + "\" (not in \"base\")");
      }
      p.colors[item.key()] = ReadColor(colors.Child(item.key()));
    }
    file.palettes.push_back(std::move(p));
  }
  return file;
}

std::string ApplyPalette(const std::string& svgText, const PaletteFile& file, const Palette& palette) {
  // Roles the palette leaves out get no entry here and keep their base colour.
  std::map<std::string, std::string> swap;  // lower-case base colour -> new colour
  for (const auto& [role, color] : palette.colors) {
    swap[file.base.at(role)] = color;
  }
  std::string out;
  out.reserve(svgText.size());
  for (std::size_t i = 0; i < svgText.size();) {
    if (svgText[i] == '#' && i + 7 <= svgText.size()) {
      const std::string candidate = svgText.substr(i, 7);
      // A longer hex run (an id or #rrggbbaa) is not a colour of ours.
      const bool followedByHex = i + 7 < svgText.size() && std::isxdigit(static_cast<unsigned char>(svgText[i + 7]));
      if (IsHexColor(candidate) && !followedByHex) {
        const auto it = swap.find(Lower(candidate));
        if (it != swap.end()) {
          // The new colour goes straight to the output and is not scanned again, so a palette can
          // exchange two base colours without one replacement undoing the other.
          out += it->second;
          i += 7;
          continue;
        }
      }
    }
    out += svgText[i];
    ++i;
  }
  return out;
}

}  // namespace artc
