/*
 * Turns the manifest's JSON into a Manifest in two phases: the readers fill it with frames, clips
 * and variants, then Check tests rules that span entries, such as unique names and clips that use
 * defined frames. Settings flow downward: LoadManifest collects the top-level defaults, ReadGrid
 * overlays a grid's own through ReadDefaults, NewFrame copies the result into a frame, and
 * ReadFrames lets a single entry override it. Frames, clips and variants keep their JSON location
 * in `where`, so Check can still point at the entry after reading is done. The first fault found
 * throws and ends the load.
 */
#include "Manifest.h"

#include "ArtError.h"
#include "JsonReader.h"

#include <cctype>
#include <filesystem>
#include <set>

namespace artc {
namespace {

namespace fs = std::filesystem;

// The comparison is exact and case-sensitive. Fail is [[noreturn]], which is why the function can
// end without a return value.
Extrude ParseExtrude(const JsonNode& n) {
  const std::string s = n.AsString();
  if (s == "clamp") return Extrude::Clamp;
  if (s == "wrap") return Extrude::Wrap;
  if (s == "wrapx") return Extrude::WrapX;
  if (s == "wrapy") return Extrude::WrapY;
  if (s == "none") return Extrude::None;
  n.Fail("expected one of \"clamp\", \"wrap\", \"wrapx\", \"wrapy\", \"none\", found \"" + s + "\"");
}

// `what` describes the four numbers in the error message and has no effect on parsing. A wrong
// length fails at the array itself, a wrong element at its own index, such as "box[2]".
std::array<double, 4> ParseQuad(const JsonNode& n, const char* what) {
  if (!n.Value().is_array() || n.Size() != 4) {
    n.Fail(std::string("expected an array of 4 numbers (") + what + ")");
  }
  std::array<double, 4> out{};
  for (std::size_t i = 0; i < 4; ++i) {
    out[i] = n.At(i).AsNumber();
  }
  return out;
}

std::array<double, 2> ParsePair(const JsonNode& n, const char* what) {
  if (!n.Value().is_array() || n.Size() != 2) {
    n.Fail(std::string("expected an array of 2 numbers (") + what + ")");
  }
  return {n.At(0).AsNumber(), n.At(1).AsNumber()};
}

// A pivot is [x, y] in fractions of the box (y from the top) or one of a few names.
void ParsePivot(const JsonNode& n, FrameSpec& f) {
  if (n.Value().is_string()) {
    const std::string s = n.AsString();
    // Since y runs from the top, "bottom" is y = 1.0 and "top" is y = 0.0. A name added here must
    // also go into the error text below.
    static const std::map<std::string, std::pair<double, double>> kNamed = {
        {"bottom", {0.5, 1.0}},      {"center", {0.5, 0.5}}, {"top", {0.5, 0.0}},  {"top-left", {0.0, 0.0}},
        {"bottom-left", {0.0, 1.0}}, {"left", {0.0, 0.5}},   {"right", {1.0, 0.5}}};
    const auto it = kNamed.find(s);
    if (it == kNamed.end()) {
      n.Fail("expected [x, y] or one of bottom, center, top, top-left, bottom-left, left, right; found \"" + s + "\"");
    }
    f.pivotX = it->second.first;
    f.pivotY = it->second.second;
    return;
  }
  const auto p = ParsePair(n, "pivot x, y as fractions of the frame, y from the top");
  f.pivotX = p[0];
  f.pivotY = p[1];
}

// Settings a frame inherits from its grid, or from the manifest's top level.
struct FrameDefaults {
  // Stays empty when neither the top level nor the grid settles on a source; a frame that then
  // names none is rejected in Check.
  std::string source;
  double pivotX = 0.5, pivotY = 1.0;
  bool trim = false;
  Extrude extrude = Extrude::Clamp;
  // The top level has no "palette" key, so this is filled from a grid or stays empty, which leaves
  // the choice to the variant.
  std::string palette;
  double outlineWidth = 0;
  Pixel outlineColor{0, 0, 0, 255};
};

// An outline is {"width": user units, "color": "#rrggbb"}; width 0 turns an inherited one off.
void ParseOutline(const JsonNode& n, double& width, Pixel& color) {
  n.ExpectObject({"width", "color"});
  // Width has no fallback, so an outline object without it fails, while {"width": 0} is valid.
  width = n.Number("width");
  if (width < 0) n.Child("width").Fail("expected a width >= 0");
  // A missing colour means black, not the inherited colour: an outline object replaces both
  // settings together.
  const std::string c = n.String("color", "#000000");
  // Converts two hex digits starting at index i. It must run after the format check below, because
  // std::stoi throws its own exceptions on text that is not a number.
  auto hex = [&](std::size_t i) { return static_cast<std::uint8_t>(std::stoi(c.substr(i, 2), nullptr, 16)); };
  // The default "#000000" passes this test, so a failure means the "color" key is present and
  // Child can find it.
  if (c.size() != 7 || c[0] != '#' || c.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
    n.Child("color").Fail("expected a colour written #rrggbb, found \"" + c + "\"");
  }
  // "#1a2b3c" gives 26, 43, 60; alpha is fixed at fully opaque.
  color = {hex(1), hex(3), hex(5), 255};
}

// Expects a frame already filled by NewFrame: a key that is absent leaves the inherited value
// alone. Name, source, box, layer and palette are handled by ReadFrames.
void ApplyFrameOptions(const JsonNode& n, FrameSpec& f) {
  if (n.Has("pivot")) ParsePivot(n.Child("pivot"), f);
  if (n.Has("trim")) f.trim = n.Bool("trim", f.trim);
  if (n.Has("extrude")) f.extrude = ParseExtrude(n.Child("extrude"));
  if (n.Has("slice")) f.slice = ParseQuad(n.Child("slice"), "9-slice borders left, top, right, bottom");
  if (n.Has("outline")) ParseOutline(n.Child("outline"), f.outlineWidth, f.outlineColor);
}

// Takes `d` by value, so the caller's defaults stay unchanged and one grid's settings cannot leak
// into the next.
FrameDefaults ReadDefaults(const JsonNode& n, FrameDefaults d) {
  d.source = n.String("source", d.source);
  if (n.Has("pivot")) {
    // ParsePivot writes into a FrameSpec, so a temporary one carries the two numbers over to the
    // defaults.
    FrameSpec tmp;
    ParsePivot(n.Child("pivot"), tmp);
    d.pivotX = tmp.pivotX;
    d.pivotY = tmp.pivotY;
  }
  d.trim = n.Bool("trim", d.trim);
  if (n.Has("extrude")) d.extrude = ParseExtrude(n.Child("extrude"));
  d.palette = n.String("palette", d.palette);
  if (n.Has("outline")) ParseOutline(n.Child("outline"), d.outlineWidth, d.outlineColor);
  return d;
}

// Copies each inherited setting by hand, so a field added to FrameDefaults must be copied here too
// or frames will silently miss it.
FrameSpec NewFrame(const FrameDefaults& d) {
  FrameSpec f;
  f.source = d.source;
  f.pivotX = d.pivotX;
  f.pivotY = d.pivotY;
  f.trim = d.trim;
  f.extrude = d.extrude;
  f.palette = d.palette;
  f.outlineWidth = d.outlineWidth;
  f.outlineColor = d.outlineColor;
  return f;
}

// Declared ahead of its definition because ReadFrames calls it for nested grids.
void ReadGrid(const JsonNode& g, const FrameDefaults& top, Manifest& m);

// A "frames" entry is one frame, or {"grid": GRID}: a grid cut at that place in the frame order (a
// tile set appends a new ground set after its single frames without renumbering them).
void ReadFrames(const JsonNode& list, const FrameDefaults& defaults, Manifest& m) {
  list.ExpectArray();
  for (std::size_t i = 0; i < list.Size(); ++i) {
    const JsonNode n = list.At(i);
    if (n.Value().is_object() && n.Has("grid")) {
      // A grid entry may hold no other key. Frame options such as "pivot" belong inside the grid
      // object, and beside it they would be rejected here.
      n.ExpectObject({"grid"});
      ReadGrid(n.Child("grid"), defaults, m);
      continue;
    }
    n.ExpectObject({"name", "source", "box", "pivot", "layer", "trim", "extrude", "slice", "palette", "outline"});
    FrameSpec f = NewFrame(defaults);
    f.where = n.Where();
    f.name = n.String("name");
    f.source = n.String("source", f.source);
    // The box has no default, so a frame without one fails as a missing key. Its size is tested
    // later, in Check.
    f.box = ParseQuad(n.Child("box"), "x, y, width, height in SVG user units");
    if (n.Has("layer")) f.layer = n.String("layer");
    f.palette = n.String("palette", f.palette);
    ApplyFrameOptions(n, f);
    m.frames.push_back(std::move(f));
  }
}

// A grid cuts equal cells from a sheet: row r, column c is the box
// (origin + (c * (cell + gap)), origin + (r * (cell + gap)), cell). A null name skips a cell.
void ReadGrid(const JsonNode& g, const FrameDefaults& top, Manifest& m) {
  g.ExpectObject({"source", "origin", "cell", "gap", "pivot", "trim", "extrude", "slice", "byId", "palette", "prefix",
                  "idPrefix", "outline", "rows"});
  const std::string prefix = g.String("prefix", "");
  const std::string idPrefix = g.String("idPrefix", "");
  // Overlays the grid's settings on the inherited ones once, before the cells are read, so all
  // frames of this grid start from the same values.
  const FrameDefaults d = ReadDefaults(g, top);
  const auto origin = g.Has("origin") ? ParsePair(g.Child("origin"), "x, y") : std::array<double, 2>{0, 0};
  const auto cell = ParsePair(g.Child("cell"), "cell width, height");
  const auto gap = g.Has("gap") ? ParsePair(g.Child("gap"), "gap x, y") : std::array<double, 2>{0, 0};
  if (cell[0] <= 0 || cell[1] <= 0) {
    g.Child("cell").Fail("cell width and height must be positive");
  }
  const bool byId = g.Bool("byId", false);
  const JsonNode rows = g.Child("rows");
  rows.ExpectArray();
  for (std::size_t r = 0; r < rows.Size(); ++r) {
    const JsonNode row = rows.At(r);
    row.ExpectArray();
    for (std::size_t c = 0; c < row.Size(); ++c) {
      const JsonNode cellNode = row.At(c);
      // A skipped cell still advances c, so the cells after it keep their place in the sheet.
      if (cellNode.Value().is_null()) {
        continue;
      }
      FrameSpec f = NewFrame(d);
      f.where = cellNode.Where();
      // The name and the element id share the cell's text but take separate prefixes: "grass" with
      // prefix "tile-" and idPrefix "g_" gives the name "tile-grass" and the id "g_grass". The id
      // is used when byId is set.
      f.name = prefix + cellNode.AsString();
      const std::string id = idPrefix + cellNode.AsString();
      // With origin 10, 20, cell 32 x 48 and gap 2, 4, row 1, column 2 starts at x = 10 + 2 * 34 =
      // 78 and y = 20 + 1 * 52 = 72. The gap moves the cell but does not enlarge it.
      f.box = {origin[0] + static_cast<double>(c) * (cell[0] + gap[0]),
               origin[1] + static_cast<double>(r) * (cell[1] + gap[1]), cell[0], cell[1]};
      // Slice borders are not part of FrameDefaults, so the grid's value is set on each frame
      // directly.
      if (g.Has("slice")) f.slice = ParseQuad(g.Child("slice"), "9-slice borders left, top, right, bottom");
      if (byId) f.layer = id;
      m.frames.push_back(std::move(f));
    }
  }
}

void ReadGrids(const JsonNode& list, const FrameDefaults& top, Manifest& m) {
  list.ExpectArray();
  for (std::size_t i = 0; i < list.Size(); ++i) ReadGrid(list.At(i), top, m);
}

void ReadClips(const JsonNode& list, Manifest& m) {
  list.ExpectArray();
  for (std::size_t i = 0; i < list.Size(); ++i) {
    const JsonNode n = list.At(i);
    n.ExpectObject({"name", "frames", "fps", "loop"});
    ClipSpec c;
    c.where = n.Where();
    c.name = n.String("name");
    const JsonNode frames = n.Child("frames");
    frames.ExpectArray();
    if (frames.Size() == 0) {
      frames.Fail("a clip needs at least one frame");
    }
    for (std::size_t k = 0; k < frames.Size(); ++k) {
      // Names are stored unchecked here, since a clip's frames are matched against the full frame
      // list in Check. A frame may appear more than once in a clip.
      c.frames.push_back(frames.At(k).AsString());
    }
    c.fps = n.Number("fps", c.fps);
    // The default rate passes this test, so a failure implies that "fps" is present and the error
    // can point at it.
    if (!(c.fps > 0)) {
      n.Child("fps").Fail("expected a positive frame rate");
    }
    c.loop = n.Bool("loop", c.loop);
    m.clips.push_back(std::move(c));
  }
}

void ReadVariants(const JsonNode& list, Manifest& m) {
  list.ExpectArray();
  for (std::size_t i = 0; i < list.Size(); ++i) {
    const JsonNode n = list.At(i);
    n.ExpectObject({"atlas", "palette", "scale"});
    VariantSpec v;
    v.where = n.Where();
    v.atlas = n.String("atlas");
    v.palette = n.String("palette", "");
    // Without the key, scale stays unset and PixelsPerUnit uses the manifest's. With a manifest
    // scale of 2 and 32 units per world unit that is 64 pixels; a variant scale of 3 makes it 96.
    if (n.Has("scale")) {
      v.scale = n.Number("scale");
      if (!(*v.scale > 0)) n.Child("scale").Fail("expected a positive scale");
    }
    m.variants.push_back(std::move(v));
  }
}

bool IsValidName(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    // The cast is needed because std::isalnum is undefined for negative values, which a plain char
    // can hold for non-ASCII bytes.
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
  }
  return true;
}

void Check(const Manifest& m, const JsonNode& root) {
  std::set<std::string> names;
  for (const FrameSpec& f : m.frames) {
    // This node exists for its location: Fail prints the file and `where` and does not look at the
    // value, so passing the root's value is enough.
    const JsonNode where(m.path, root.Value(), f.where);
    if (!IsValidName(f.name)) where.Fail("frame name \"" + f.name + "\" must use letters, digits, _ - . only");
    // Single frames and grid cells share one set of names, so a grid cell cannot repeat the name
    // of a frame listed elsewhere.
    if (!names.insert(f.name).second) where.Fail("frame \"" + f.name + "\" is defined twice");
    if (f.source.empty()) where.Fail("frame \"" + f.name + "\" names no source (set \"source\" here or above)");
    if (!m.sources.contains(f.source)) where.Fail("unknown source \"" + f.source + "\" (not in \"sources\")");
    if (f.box[2] <= 0 || f.box[3] <= 0) where.Fail("frame \"" + f.name + "\": box width and height must be positive");
    if (f.slice) {
      const auto& s = *f.slice;
      // Opposite borders may meet but not overlap: in a box 32 wide, left 12 and right 20 pass,
      // while 12 and 21 fail.
      if (s[0] < 0 || s[1] < 0 || s[2] < 0 || s[3] < 0 || s[0] + s[2] > f.box[2] || s[1] + s[3] > f.box[3]) {
        where.Fail("frame \"" + f.name + "\": slice borders must be >= 0 and fit inside the box");
      }
      // This tests the resolved setting, so a trim inherited from the grid or the top level counts
      // as well; such a frame needs its own "trim": false.
      if (f.trim) where.Fail("frame \"" + f.name + "\": a 9-slice frame cannot be trimmed");
    }
    // Confirms that a palette file is configured, not that it holds this name. PaletteFile::Find
    // throws for an unknown one.
    if (!f.palette.empty() && m.palettesFile.empty()) {
      where.Fail("frame \"" + f.name + "\" uses palette \"" + f.palette +
                 "\" but the manifest has no \"palettes\" file");
    }
  }
  std::set<std::string> clipNames;
  for (const ClipSpec& c : m.clips) {
    const JsonNode where(m.path, root.Value(), c.where);
    if (!clipNames.insert(c.name).second) where.Fail("clip \"" + c.name + "\" is defined twice");
    for (const std::string& f : c.frames) {
      // Works because the frame loop above has already collected the full set of names.
      if (!names.contains(f)) where.Fail("clip \"" + c.name + "\" uses frame \"" + f + "\", which is not defined");
    }
  }
  std::set<std::string> atlases;
  for (const VariantSpec& v : m.variants) {
    const JsonNode where(m.path, root.Value(), v.where);
    if (!IsValidName(v.atlas)) where.Fail("atlas name \"" + v.atlas + "\" must use letters, digits, _ - . only");
    if (!atlases.insert(v.atlas).second) where.Fail("atlas \"" + v.atlas + "\" is produced twice");
    if (!v.palette.empty() && m.palettesFile.empty()) {
      where.Fail("palette \"" + v.palette + "\" used but the manifest has no \"palettes\" file");
    }
  }
  // Also reached when grids are present but all their cells are null.
  if (m.frames.empty()) root.Fail("the manifest defines no frames");
}

}  // namespace

Manifest LoadManifest(const std::string& path) {
  const nlohmann::ordered_json json = ReadJsonFile(path);
  Manifest m;
  m.path = path;
  m.dir = fs::path(path).parent_path().string();
  // The node points at m.path and json, so neither may be changed or moved while the readers run.
  const JsonNode root(m.path, json, "");
  // "comment" is accepted but not read, so a manifest can carry a note.
  root.ExpectObject({"atlas",   "sources", "scale",       "unitsPerWorldUnit", "padding",  "extrude",
                     "maxSize", "layout",  "gridColumns", "palettes",          "variants", "source",
                     "pivot",   "trim",    "extrudeMode", "outline",           "frames",   "grids",
                     "clips",   "comment"});
  m.atlas = root.String("atlas");
  const JsonNode sources = root.Child("sources");
  if (!sources.Value().is_object() || sources.Value().empty()) {
    sources.Fail("expected an object of source key -> SVG file path");
  }
  for (const auto& item : sources.Value().items()) {
    const JsonNode s = sources.Child(item.key());
    // Joined to the manifest's folder, then normalised as text without touching the disk:
    // "art/tiles" and "../src/a.svg" give "art/src/a.svg". An absolute path replaces the folder.
    m.sources[item.key()] = (fs::path(m.dir) / s.AsString()).lexically_normal().string();
  }
  m.scale = root.Number("scale", m.scale);
  m.unitsPerWorldUnit = root.Number("unitsPerWorldUnit", m.unitsPerWorldUnit);
  m.padding = root.Int("padding", m.padding);
  m.extrude = root.Int("extrude", m.extrude);
  m.maxSize = root.Int("maxSize", m.maxSize);
  m.gridColumns = root.Int("gridColumns", m.gridColumns);
  // These checks run on the final values. The struct's defaults pass them, so where an error names
  // a single key, that key is present in the file.
  if (!(m.scale > 0)) root.Child("scale").Fail("expected a positive scale");
  if (!(m.unitsPerWorldUnit > 0)) root.Child("unitsPerWorldUnit").Fail("expected a positive number");
  if (m.padding < 0 || m.extrude < 0) root.Fail("padding and extrude must not be negative");
  if (m.maxSize < 64 || m.maxSize > 16384) root.Child("maxSize").Fail("expected a size from 64 to 16384");
  if (m.gridColumns < 1) root.Child("gridColumns").Fail("expected at least 1 column");
  // "maxrects" needs no assignment, as it is already the struct's default.
  const std::string layout = root.String("layout", "maxrects");
  if (layout == "grid") {
    m.layout = Layout::Grid;
  } else if (layout != "maxrects") {
    root.Child("layout").Fail("expected \"maxrects\" or \"grid\", found \"" + layout + "\"");
  }
  if (root.Has("palettes")) {
    m.palettesFile = (fs::path(m.dir) / root.String("palettes")).lexically_normal().string();
  }
  // The defaults are complete before any frame is read, so a top-level pivot applies even if it is
  // written after "frames" in the file.
  FrameDefaults top;
  // A sole source becomes the default for frames that name none; with several, there is no
  // implicit choice.
  top.source = root.String("source", m.sources.size() == 1 ? m.sources.begin()->first : "");
  if (root.Has("pivot")) {
    FrameSpec tmp;
    ParsePivot(root.Child("pivot"), tmp);
    top.pivotX = tmp.pivotX;
    top.pivotY = tmp.pivotY;
  }
  top.trim = root.Bool("trim", false);
  if (root.Has("outline")) ParseOutline(root.Child("outline"), top.outlineWidth, top.outlineColor);
  // At the top level "extrude" is the band's width in pixels, so the mode has a key of its own,
  // while frames and grids call the mode "extrude". This is why ReadDefaults cannot be used on the
  // root.
  if (root.Has("extrudeMode")) top.extrude = ParseExtrude(root.Child("extrudeMode"));
  // Frames keep the order in which "frames" and "grids" appear: grid atlases number their tiles
  // in that order.
  for (const auto& item : json.items()) {
    if (item.key() == "frames") ReadFrames(root.Child("frames"), top, m);
    if (item.key() == "grids") ReadGrids(root.Child("grids"), top, m);
  }
  if (root.Has("clips")) ReadClips(root.Child("clips"), m);
  if (root.Has("variants")) {
    ReadVariants(root.Child("variants"), m);
  }
  // Covers both a missing and an empty "variants" list. The single variant uses the manifest's own
  // atlas name and scale with no palette, and Check reports a bad name at "atlas".
  if (m.variants.empty()) {
    VariantSpec v;
    v.atlas = m.atlas;
    v.where = "atlas";
    m.variants.push_back(v);
  }
  Check(m, root);
  return m;
}

}  // namespace artc
