// SpriteAtlas: reading atlas indexes written by the art compiler, and the atlas library.
#include "engine/render/SpriteAtlas.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/JsonLimits.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Joins file, key path and expectation into one message, such as "a.json: grid.columns: expected a
// number of pixels"; an empty key prints as "(root)". Because it never returns, callers may use an
// iterator or value right after the check that guards it.
[[noreturn]] void Fail(const std::string& file, const std::string& key, const std::string& expected) {
  throw AtlasError(file + ": " + (key.empty() ? std::string("(root)") : key) + ": " + expected);
}

// A missing key and a non-numeric value fail alike. Fractions pass and are cut toward zero, so
// 12.7 becomes 12. `where` only builds the key path in the message.
int IntField(const json& j, const char* key, const std::string& file, const std::string& where) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) Fail(file, where + "." + key, "expected a number of pixels");
  return it->get<int>();
}

// A frame is {x, y, w, h, pivot?, slice?} or {frame: {x, y, w, h}, pivot?, slice?}.
SpriteFrame ReadFrame(const std::string& name, const json& j, const std::string& file, const std::string& where) {
  if (!j.is_object()) Fail(file, where, "expected an object with x, y, w, h");
  SpriteFrame f;
  f.name = name;
  // Only the rectangle may be nested under "frame"; pivot and slice are read from the outer object
  // in both forms.
  const json& box = j.contains("frame") ? j.at("frame") : j;
  if (!box.is_object()) Fail(file, where + ".frame", "expected an object with x, y, w, h");
  f.x = IntField(box, "x", file, where);
  f.y = IntField(box, "y", file, where);
  f.w = IntField(box, "w", file, where);
  f.h = IntField(box, "h", file, where);
  // Only the size can be judged here; whether the frame fits the page is checked in Load, which
  // knows the page size.
  if (f.w <= 0 || f.h <= 0) Fail(file, where, "expected a frame of positive width and height");
  // Without a pivot the frame keeps its centre default of 0.5, 0.5. A null pivot is rejected,
  // whereas a null slice below counts as absent.
  if (auto p = j.find("pivot"); p != j.end()) {
    if (p->is_array() && p->size() == 2 && (*p)[0].is_number() && (*p)[1].is_number()) {
      f.pivotX = (*p)[0].get<float>();
      f.pivotY = (*p)[1].get<float>();
    } else if (p->is_object() && p->contains("x") && p->contains("y")) {
      f.pivotX = p->at("x").get<float>();
      f.pivotY = p->at("y").get<float>();
    } else {
      Fail(file, where + ".pivot", "expected [x, y] as fractions of the frame");
    }
  }
  if (auto s = j.find("slice"); s != j.end() && !s->is_null()) {
    if (!s->is_array() || s->size() != 4) Fail(file, where + ".slice", "expected [left, top, right, bottom] pixels");
    for (int i = 0; i < 4; ++i) f.slice[static_cast<std::size_t>(i)] = (*s)[static_cast<std::size_t>(i)].get<int>();
  }
  return f;
}

// Frame names are only collected here, not looked up; Load checks them once every frame has been
// read.
SpriteClip ReadClip(const std::string& name, const json& j, const std::string& file, const std::string& where) {
  SpriteClip c;
  c.name = name;
  auto fr = j.find("frames");
  if (fr == j.end() || !fr->is_array() || fr->empty()) Fail(file, where + ".frames", "expected a list of frame names");
  for (const auto& n : *fr) {
    if (!n.is_string()) Fail(file, where + ".frames", "expected frame names (strings)");
    c.frames.push_back(n.get<std::string>());
  }
  c.fps = j.value("fps", 10.0f);
  c.loop = j.value("loop", true);
  return c;
}

// Created on first use. Map elements keep their address when others are added, so pointers handed
// out by Find and Resolve survive later additions. The key order also gives Names and Resolve
// their name order.
std::map<std::string, SpriteAtlas>& Library() {
  static std::map<std::string, SpriteAtlas> atlases;
  return atlases;
}

}  // namespace

// Builds the atlas as a local value and never touches the library, so a throw leaves the loaded
// atlases as they were.
SpriteAtlas SpriteAtlas::Load(const std::string& jsonPath) {
  json root;
  try {
    std::optional<std::string> text = ReadBoundedText(jsonPath);
    if (!text) throw AtlasError(jsonPath + ": cannot be opened");
    root = ParseBoundedJson<json>(*text);
  } catch (const JsonLimitError& e) {
    throw AtlasError(jsonPath + ": " + e.what());
  } catch (const json::exception& e) {
    throw AtlasError(jsonPath + ": not valid JSON (" + e.what() + ")");
  }
  if (!root.is_object()) Fail(jsonPath, "", "expected an object with image and frames");
  SpriteAtlas a;
  // The file stem is the fallback: "tiles/forest.json" becomes "forest" unless a string "atlas",
  // or failing that "name", says otherwise. Add uses this name as the library key.
  a.name = fs::path(jsonPath).stem().string();
  if (auto n = root.find("atlas"); n != root.end() && n->is_string())
    a.name = n->get<std::string>();
  else if (auto m = root.find("name"); m != root.end() && m->is_string())
    a.name = m->get<std::string>();
  auto img = root.find("image");
  if (img == root.end() || !img->is_string()) Fail(jsonPath, "image", "expected the page image file name");
  // The image is relative to the index's own folder: "art/ui/hud.json" with "../pages/hud.png"
  // gives "art/pages/hud.png". Normalising works on the text alone, so the image need not exist
  // yet.
  fs::path imagePath = fs::path(jsonPath).parent_path() / img->get<std::string>();
  a.imagePath = imagePath.lexically_normal().string();
  // "size" may be [w, h] or an object; the root's width and height are read only when "size" is
  // absent. A size left at 0 turns off the page bounds check below.
  if (auto s = root.find("size"); s != root.end()) {
    if (s->is_array() && s->size() == 2) {
      a.width = (*s)[0].get<int>();
      a.height = (*s)[1].get<int>();
    } else if (s->is_object()) {
      a.width = s->value("w", s->value("width", 0));
      a.height = s->value("h", s->value("height", 0));
    }
  } else {
    a.width = root.value("width", 0);
    a.height = root.value("height", 0);
  }
  a.pixelsPerUnit = root.value("pixelsPerUnit", root.value("ppu", 64.0f));
  if (a.pixelsPerUnit <= 0) Fail(jsonPath, "pixelsPerUnit", "expected a positive number");

  // Columns must be positive when a grid is given, because 0 columns marks an atlas without one.
  if (auto g = root.find("grid"); g != root.end()) {
    if (!g->is_object()) Fail(jsonPath, "grid", "expected {columns, cellWidth, cellHeight, margin, spacing}");
    a.grid.columns = IntField(*g, "columns", jsonPath, "grid");
    a.grid.cellWidth = IntField(*g, "cellWidth", jsonPath, "grid");
    a.grid.cellHeight = IntField(*g, "cellHeight", jsonPath, "grid");
    a.grid.margin = g->contains("margin") ? IntField(*g, "margin", jsonPath, "grid") : 0;
    a.grid.spacing = g->contains("spacing") ? IntField(*g, "spacing", jsonPath, "grid") : 0;
    if (a.grid.columns <= 0 || a.grid.cellWidth <= 0 || a.grid.cellHeight <= 0)
      Fail(jsonPath, "grid", "expected positive columns, cellWidth and cellHeight");
  }
  auto frames = root.find("frames");
  if (frames == root.end()) Fail(jsonPath, "frames", "expected the frame index");
  // Frames come either keyed by name or as a list of objects with a "name". In a list, a repeated
  // name replaces the earlier frame.
  if (frames->is_object()) {
    for (auto it = frames->begin(); it != frames->end(); ++it)
      a.frames[it.key()] = ReadFrame(it.key(), it.value(), jsonPath, "frames." + it.key());
  } else if (frames->is_array()) {
    for (std::size_t i = 0; i < frames->size(); ++i) {
      const json& f = (*frames)[i];
      std::string where = "frames[" + std::to_string(i) + "]";
      if (!f.is_object() || !f.contains("name") || !f.at("name").is_string())
        Fail(jsonPath, where, "expected a named frame");
      std::string n = f.at("name").get<std::string>();
      a.frames[n] = ReadFrame(n, f, jsonPath, where);
    }
  } else {
    Fail(jsonPath, "frames", "expected an object or a list of frames");
  }
  // Touching the edge is allowed: on a 256 pixel wide page, x 192 with w 64 ends at 256 and
  // passes, while x 193 ends at 257 and fails.
  for (const auto& [n, f] : a.frames)
    if (a.width > 0 && a.height > 0 && (f.x < 0 || f.y < 0 || f.x + f.w > a.width || f.y + f.h > a.height))
      Fail(jsonPath, "frames." + n, "frame lies outside the page");

  if (auto clips = root.find("clips"); clips != root.end()) {
    if (clips->is_object()) {
      for (auto it = clips->begin(); it != clips->end(); ++it)
        a.clips[it.key()] = ReadClip(it.key(), it.value(), jsonPath, "clips." + it.key());
    } else if (clips->is_array()) {
      for (std::size_t i = 0; i < clips->size(); ++i) {
        const json& c = (*clips)[i];
        std::string where = "clips[" + std::to_string(i) + "]";
        if (!c.is_object() || !c.contains("name")) Fail(jsonPath, where, "expected a named clip");
        std::string n = c.at("name").get<std::string>();
        a.clips[n] = ReadClip(n, c, jsonPath, where);
      }
    }
    // Runs after both maps are filled, so each frame name in a loaded clip can be found in the
    // same atlas.
    for (const auto& [n, c] : a.clips)
      for (const auto& f : c.frames)
        if (!a.frames.count(f)) Fail(jsonPath, "clips." + n, "frame \"" + f + "\" is not in the atlas");
  }
  return a;
}

// The pointer refers into this atlas's own map, so it must not outlive the atlas or a replacement
// of its frames.
const SpriteFrame* SpriteAtlas::Find(const std::string& frame) const {
  auto it = frames.find(frame);
  return it == frames.end() ? nullptr : &it->second;
}

namespace SpriteAtlases {

// A missing folder counts as no atlases and returns 0. Subfolders are not searched.
int LoadDirectory(const std::string& directory) {
  std::error_code ec;
  if (!fs::is_directory(directory, ec)) return 0;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(directory, ec))
    if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
  // Directory order is unspecified; sorting fixes which file wins when two share an atlas name:
  // the later path replaces the earlier.
  std::sort(files.begin(), files.end());
  // Each atlas is added as soon as it loads, so when one throws, those before it stay in the
  // library.
  for (const auto& f : files) Add(SpriteAtlas::Load(f.string()));
  return static_cast<int>(files.size());
}

std::string DefaultDirectory() {
  const char* env = std::getenv("TAVRO_ATLAS_PATH");
  // An empty variable is treated like an unset one and falls back to the folder compiled in.
  return env && *env ? std::string(env) : std::string(TAVRO_ATLAS_BUILD_ROOT);
}

int LoadDefault() { return LoadDirectory(DefaultDirectory()); }

void Add(SpriteAtlas atlas) {
  std::string key = atlas.name;
  // Replacing assigns into the existing element: atlas pointers for that name stay valid and show
  // the new content, but frame pointers taken from the old content do not.
  Library()[key] = std::move(atlas);
}

const SpriteAtlas* Find(const std::string& name) {
  auto it = Library().find(name);
  return it == Library().end() ? nullptr : &it->second;
}

SpriteRef Resolve(const std::string& sprite, const std::string& atlasOverride) {
  if (sprite.empty()) return {};
  std::string atlasName, frameName = sprite;
  // Splits at the last slash, so "ui/icons/gear" means frame "gear" in atlas "ui/icons".
  if (auto slash = sprite.rfind('/'); slash != std::string::npos) {
    atlasName = sprite.substr(0, slash);
    frameName = sprite.substr(slash + 1);
  }
  // If the override atlas is not loaded or lacks the frame, control falls through to the normal
  // lookup.
  if (!atlasOverride.empty()) {
    if (const SpriteAtlas* a = Find(atlasOverride))
      if (const SpriteFrame* f = a->Find(frameName)) return {a, f};
  }
  if (!atlasName.empty()) {
    const SpriteAtlas* a = Find(atlasName);
    if (!a) return {};
    // A named atlas is final: the others are not searched. If it lacks the frame, the result
    // carries the atlas with a null frame and tests false.
    return {a, a->Find(frameName)};
  }
  for (const auto& [n, a] : Library())
    if (const SpriteFrame* f = a.Find(frameName)) return {&a, f};
  return {};
}

std::vector<std::string> Names() {
  std::vector<std::string> out;
  for (const auto& [n, a] : Library()) out.push_back(n);
  return out;
}

// Every atlas and frame pointer obtained from the library is dangling after this.
void Clear() { Library().clear(); }

}  // namespace SpriteAtlases
}  // namespace eng
