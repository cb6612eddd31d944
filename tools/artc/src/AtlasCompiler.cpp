/*
 * Renders a manifest's frames once per variant, packs them onto a page and writes the PNG, its
 * JSON index and an optional Make-style dependency file. CompileManifest calls BuildAtlases, which
 * runs BuildVariant for the first variant alone, then for the rest in parallel batches. Variants
 * at the first one's scale take over its trims and packing, so the first must be finished before
 * the others start. Inside a variant, SourceSet supplies recoloured documents, RenderFrame turns
 * them into trimmed images, and frames, images and packed rectangles are matched by index.
 * AtlasIndex then describes the finished page.
 */
#include "AtlasCompiler.h"

#include "ArtError.h"
#include "JsonReader.h"
#include "Packer.h"
#include "Palette.h"
#include "SvgDocument.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <thread>

namespace artc {
namespace {

namespace fs = std::filesystem;

// Colour bleeding reaches a few pixels past the extrusion band so that mipmaps and filtering of
// scaled sprites stay free of dark fringes.
constexpr int kBleedRadius = 4;

// fullW, fullH and trim include the margin, so BuildVariant subtracts it to get back to the
// authored box: a 64 px box with margin 4 has fullW 72.
struct RenderedFrame {
  Image image;  // trimmed pixels
  Rect trim;    // trimmed rectangle inside the untrimmed box
  int fullW = 0;
  int fullH = 0;
  int margin = 0;  // pixels added on every side of the authored box
};

bool IsWhole(double v) { return std::fabs(v - std::round(v)) < 1e-6; }

// std::to_string gives six decimals; the zeros go first, then a bare point, so 2.500000 becomes
// 2.5 and 10.000000 becomes 10.
std::string Fixed(double v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

double Round4(double v) { return std::round(v * 10000.0) / 10000.0; }

// The documents of one variant, parsed once per (source, palette) pair: a frame may recolour its
// source with its own palette (tile themes, skin icons), else the variant's palette applies.
class SourceSet {
 public:
  SourceSet(const Manifest& m, const PaletteFile* palettes, const Palette* variantPalette)
      : _m(m), _palettes(palettes), _variantPalette(variantPalette) {}

  // The reference stays valid while later calls add documents, because std::map does not move its
  // elements. The cache has no lock; each BuildVariant call has its own set.
  const SvgDocument& Get(const FrameSpec& f) {
    const auto key = std::make_pair(f.source, f.palette);
    auto it = _docs.find(key);
    if (it == _docs.end()) {
      const std::string& path = _m.sources.at(f.source);
      std::string text = ReadTextFile(path);
      const Palette* palette = f.palette.empty() ? _variantPalette : &_palettes->Find(f.palette);
      if (palette) {
        text = ApplyPalette(text, *_palettes, *palette);
      }
      it = _docs.emplace(key, SvgDocument(path, text)).first;
    }
    return it->second;
  }

 private:
  const Manifest& _m;
  const PaletteFile* _palettes;
  const Palette* _variantPalette;
  std::map<std::pair<std::string, std::string>, SvgDocument> _docs;
};

// A trimmed, outlined frame is rendered with a margin so the outline is never cut.
int FrameMargin(const FrameSpec& f, double scale) {
  // An outline of 1.5 units at scale 2 is 3 px and gives a margin of 4; the extra pixel takes the
  // soft edge past the radius. BuildAtlases calls this again to undo the offsets, so the result
  // must depend on nothing but the frame and the scale.
  const double outlinePx = f.outlineWidth * scale;
  return (f.trim && outlinePx > 0) ? static_cast<int>(std::ceil(outlinePx)) + 1 : 0;
}

// forcedTrim, when given, replaces the frame's own trim. It is measured in the rendered image,
// margin included, and must lie inside it.
RenderedFrame RenderFrame(const Manifest& m, const FrameSpec& f, const SvgDocument& doc, double scale,
                          const Rect* forcedTrim) {
  for (double v : f.box) {
    if (!IsWhole(v * scale)) {
      throw ArtError(m.path + ": " + f.where + ": frame \"" + f.name + "\": box [" + Fixed(f.box[0]) + ", " +
                     Fixed(f.box[1]) + ", " + Fixed(f.box[2]) + ", " + Fixed(f.box[3]) +
                     "] must land on whole pixels at scale " + Fixed(scale));
    }
  }
  if (f.layer && !doc.HasElement(*f.layer)) {
    throw ArtError(m.path + ": " + f.where + ": frame \"" + f.name + "\": " + doc.Path() +
                   " has no element with id \"" + *f.layer + "\"");
  }
  // The margin is trimmed away again where it stays empty.
  const double outlinePx = f.outlineWidth * scale;
  const int margin = FrameMargin(f, scale);
  // The margin is in pixels and the box in user units: 4 px at scale 2 adds 2 units on each side.
  const std::array<double, 4> box{f.box[0] - margin / scale, f.box[1] - margin / scale, f.box[2] + 2 * margin / scale,
                                  f.box[3] + 2 * margin / scale};
  Image full = doc.Render(box, scale, f.layer);
  if (outlinePx > 0) {
    full.AddOutline(outlinePx, f.outlineColor);
  }
  RenderedFrame out;
  out.fullW = full.Width();
  out.fullH = full.Height();
  out.margin = margin;
  const Rect bounds = full.OpaqueBounds();
  if (bounds.Empty()) {
    throw ArtError(m.path + ": " + f.where + ": frame \"" + f.name + "\" is fully transparent (is the box [" +
                   Fixed(f.box[0]) + ", " + Fixed(f.box[1]) + ", " + Fixed(f.box[2]) + ", " + Fixed(f.box[3]) +
                   "] on the art of " + doc.Path() + "?)");
  }
  // Variants that share a packing need equal sizes, so a forced trim wins even where recolouring
  // changed which pixels are visible.
  out.trim = forcedTrim ? *forcedTrim : (f.trim ? bounds : Rect{0, 0, full.Width(), full.Height()});
  out.image = out.trim == Rect{0, 0, full.Width(), full.Height()} ? std::move(full) : full.Crop(out.trim);
  // Done after the crop, so only pixels that reach the page are coloured.
  out.image.BleedColours(kBleedRadius);
  return out;
}

// sharedTrims holds one rectangle per frame in manifest order and sharedPack places images of
// those sizes, so callers pass both or neither. The arguments are only read, which lets several
// calls run at once.
CompiledAtlas BuildVariant(const Manifest& m, const VariantSpec& v, const PaletteFile* palettes,
                           const std::vector<Rect>* sharedTrims, const PackResult* sharedPack) {
  const Palette* palette = v.palette.empty() ? nullptr : &palettes->Find(v.palette);
  SourceSet sources(m, palettes, palette);
  const double scale = v.scale.value_or(m.scale);

  std::vector<RenderedFrame> rendered;
  rendered.reserve(m.frames.size());
  for (std::size_t i = 0; i < m.frames.size(); ++i) {
    const FrameSpec& f = m.frames[i];
    rendered.push_back(RenderFrame(m, f, sources.Get(f), scale, sharedTrims ? &(*sharedTrims)[i] : nullptr));
  }

  PackOptions options{m.extrude, m.padding, m.maxSize};
  std::optional<PackResult> pack;
  if (sharedPack) {
    pack = *sharedPack;
  } else {
    std::vector<PackItem> items;
    int cellW = 0, cellH = 0;
    for (const RenderedFrame& r : rendered) {
      items.push_back({r.image.Width(), r.image.Height()});
      cellW = std::max(cellW, r.image.Width());
      cellH = std::max(cellH, r.image.Height());
    }
    pack =
        m.layout == Layout::Grid ? PackGrid(items, m.gridColumns, cellW, cellH, options) : PackMaxRects(items, options);
    if (!pack) {
      throw ArtError(m.path + ": the frames of atlas \"" + v.atlas + "\" do not fit in " + std::to_string(m.maxSize) +
                     " x " + std::to_string(m.maxSize) + " px; raise \"maxSize\" or split the atlas");
    }
  }

  CompiledAtlas atlas;
  atlas.name = v.atlas;
  atlas.scale = scale;
  atlas.pixelsPerUnit = m.PixelsPerUnit(v);
  if (palette) {
    atlas.palette = palette->name;
    atlas.paletteTitle = palette->title;
    atlas.paletteId = palette->id;
  }
  atlas.page = Image(pack->width, pack->height);
  if (m.layout == Layout::Grid) {
    int cellW = 0, cellH = 0;
    for (const RenderedFrame& r : rendered) {
      cellW = std::max(cellW, r.image.Width());
      cellH = std::max(cellH, r.image.Height());
    }
    // The gap holds the extrusion bands of both neighbours plus the padding: extrude 2 and padding
    // 1 give 2 * 2 + 1 = 5.
    atlas.grid = CompiledAtlas::Grid{std::min<int>(m.gridColumns, static_cast<int>(m.frames.size())), cellW, cellH,
                                     m.extrude, 2 * m.extrude + m.padding};
  }
  for (std::size_t i = 0; i < m.frames.size(); ++i) {
    const FrameSpec& f = m.frames[i];
    const RenderedFrame& r = rendered[i];
    const Rect& rect = pack->rects[i];
    atlas.page.Blit(r.image, rect.x, rect.y, m.extrude, f.extrude);
    PlacedFrame p;
    p.name = f.name;
    p.rect = rect;
    // Offsets are relative to the authored box; an outline margin can make them negative.
    p.offsetX = r.trim.x - r.margin;
    p.offsetY = r.trim.y - r.margin;
    p.sourceW = r.fullW - 2 * r.margin;
    p.sourceH = r.fullH - 2 * r.margin;
    // The pivot is authored on the untrimmed box; express it on the trimmed rectangle.
    const double boxW = r.fullW - 2 * r.margin, boxH = r.fullH - 2 * r.margin;
    // With margin 4, a pivot of 0.5 on a 64 px box and a trim from 14 that is 40 wide, this is (4
    // + 32 - 14) / 40 = 0.55. A pivot in a trimmed-off part falls outside 0 to 1.
    p.pivotX = (r.margin + f.pivotX * boxW - r.trim.x) / r.trim.w;
    p.pivotY = (r.margin + f.pivotY * boxH - r.trim.y) / r.trim.h;
    if (f.slice) {
      const auto& s = *f.slice;
      p.border =
          std::array<int, 4>{static_cast<int>(std::lround(s[0] * scale)), static_cast<int>(std::lround(s[1] * scale)),
                             static_cast<int>(std::lround(s[2] * scale)), static_cast<int>(std::lround(s[3] * scale))};
    }
    atlas.frames.push_back(std::move(p));
  }
  return atlas;
}

}  // namespace

std::vector<CompiledAtlas> BuildAtlases(const Manifest& m, std::set<std::string>* inputs) {
  std::optional<PaletteFile> palettes;
  if (!m.palettesFile.empty()) {
    palettes = LoadPaletteFile(m.palettesFile);
    auto check = [&](const std::string& name, const std::string& where) {
      if (name.empty()) return;
      try {
        palettes->Find(name);
      } catch (const ArtError&) {
        throw ArtError(m.path + ": " + where + ": palette \"" + name + "\" is not in " + m.palettesFile);
      }
    };
    for (const VariantSpec& v : m.variants) check(v.palette, v.where);
    for (const FrameSpec& f : m.frames) check(f.palette, f.where);
  }
  if (inputs) {
    inputs->insert(m.path);
    if (palettes) inputs->insert(m.palettesFile);
    for (const auto& [key, path] : m.sources) inputs->insert(path);
  }
  const PaletteFile* pf = palettes ? &*palettes : nullptr;

  // The first variant fixes the layout; variants at the same scale reuse its trims and packing,
  // so every texture variant of a sprite set has identical frame rectangles.
  std::vector<CompiledAtlas> out;
  out.push_back(BuildVariant(m, m.variants.front(), pf, nullptr, nullptr));
  std::vector<Rect> trims;
  PackResult pack{out.front().page.Width(), out.front().page.Height(), {}};
  const double firstScale = m.variants.front().scale.value_or(m.scale);
  for (std::size_t i = 0; i < out.front().frames.size(); ++i) {
    const PlacedFrame& p = out.front().frames[i];
    const int margin = FrameMargin(m.frames[i], firstScale);
    // Adds back the margin that BuildVariant took off, because RenderFrame expects trims measured
    // in the rendered image: an offset of -3 with margin 4 is a trim start of 1.
    trims.push_back({p.offsetX + margin, p.offsetY + margin, p.rect.w, p.rect.h});
    pack.rects.push_back(p.rect);
  }

  // The other variants are independent: each parses its own documents, so they run in parallel.
  std::vector<std::future<CompiledAtlas>> jobs;
  // hardware_concurrency may return 0 when the count is unknown, and a step of 0 would keep the
  // batch loop from advancing.
  const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
  std::vector<CompiledAtlas> rest(m.variants.size() - 1);
  for (std::size_t begin = 1; begin < m.variants.size(); begin += workers) {
    jobs.clear();
    const std::size_t end = std::min(m.variants.size(), begin + workers);
    for (std::size_t i = begin; i < end; ++i) {
      const VariantSpec& v = m.variants[i];
      // A variant at another scale trims and packs for itself, so its rectangles may differ.
      const bool same = v.scale.value_or(m.scale) == firstScale;
      // The loop changes i while jobs run, so it is captured by value. The captured references
      // stay valid even on an exception: jobs is declared after trims and pack, so its futures are
      // destroyed first, and a std::async future waits for its task.
      jobs.push_back(std::async(std::launch::async, [&, same, i] {
        return BuildVariant(m, m.variants[i], pf, same ? &trims : nullptr, same ? &pack : nullptr);
      }));
    }
    for (std::size_t i = begin; i < end; ++i) {
      // get() rethrows a job's error. Slot i - 1 is used because the first variant is already in
      // out.
      rest[i - 1] = jobs[i - begin].get();
    }
  }
  for (CompiledAtlas& a : rest) out.push_back(std::move(a));
  return out;
}

nlohmann::ordered_json AtlasIndex(const CompiledAtlas& a, const Manifest& m) {
  nlohmann::ordered_json j;
  j["atlas"] = a.name;
  j["image"] = a.name + ".png";
  j["width"] = a.page.Width();
  j["height"] = a.page.Height();
  j["scale"] = a.scale;
  j["pixelsPerUnit"] = a.pixelsPerUnit;
  if (!a.palette.empty()) {
    j["palette"] = a.palette;
    j["paletteTitle"] = a.paletteTitle;
    if (a.paletteId >= 0) j["paletteId"] = a.paletteId;
  }
  if (a.grid) {
    // Each inner pair begins with a string, so nlohmann builds an object from the list; the plain
    // number pairs below become arrays.
    j["grid"] = {{"columns", a.grid->columns},
                 {"cellWidth", a.grid->cellW},
                 {"cellHeight", a.grid->cellH},
                 {"margin", a.grid->margin},
                 {"spacing", a.grid->spacing}};
  }
  nlohmann::ordered_json frames = nlohmann::ordered_json::object();
  for (const PlacedFrame& p : a.frames) {
    nlohmann::ordered_json f;
    f["x"] = p.rect.x;
    f["y"] = p.rect.y;
    f["w"] = p.rect.w;
    f["h"] = p.rect.h;
    f["pivot"] = {Round4(p.pivotX), Round4(p.pivotY)};
    // Written only when trimming or an outline changed the frame. If the keys are missing, a
    // reader has to take the offset as 0, 0 and the source size as w, h.
    if (p.offsetX != 0 || p.offsetY != 0 || p.sourceW != p.rect.w || p.sourceH != p.rect.h) {
      f["offset"] = {p.offsetX, p.offsetY};
      f["sourceSize"] = {p.sourceW, p.sourceH};
    }
    if (p.border) f["border"] = *p.border;
    frames[p.name] = f;
  }
  j["frames"] = frames;
  nlohmann::ordered_json clips = nlohmann::ordered_json::object();
  for (const ClipSpec& c : m.clips) {
    clips[c.name] = {{"frames", c.frames}, {"fps", c.fps}, {"loop", c.loop}};
  }
  j["clips"] = clips;
  return j;
}

// Builds all atlases in memory first, so a bad frame stops the run before any atlas file is
// written. A write that fails later leaves the files written before it in place.
std::vector<std::string> CompileManifest(const Manifest& m, const std::string& outDir, const std::string& depfile) {
  std::set<std::string> inputs;
  const std::vector<CompiledAtlas> atlases = BuildAtlases(m, &inputs);
  std::error_code ec;
  fs::create_directories(outDir, ec);
  if (ec) {
    throw ArtError(outDir + ": cannot create the output folder (" + ec.message() + ")");
  }
  std::vector<std::string> written;
  for (const CompiledAtlas& a : atlases) {
    const std::string png = (fs::path(outDir) / (a.name + ".png")).string();
    const std::string json = (fs::path(outDir) / (a.name + ".json")).string();
    a.page.WritePng(png);
    std::ofstream out(json, std::ios::binary);
    out << AtlasIndex(a, m).dump(1, '\t') << '\n';
    if (!out) {
      throw ArtError(json + ": could not write the atlas index");
    }
    written.push_back(png);
    written.push_back(json);
  }
  if (!depfile.empty()) {
    std::ofstream dep(depfile, std::ios::binary);
    auto escape = [](const std::string& s) {
      std::string r;
      for (char c : s) {
        // Make splits names at spaces and starts a comment at #, so both get a backslash in front.
        if (c == ' ' || c == '#') r += '\\';
        r += c;
      }
      return r;
    };
    // The rule's only target is the first variant's PNG. written is not empty here, because
    // BuildAtlases returns at least one atlas.
    dep << escape(written.front()) << ":";
    for (const std::string& in : inputs) dep << " \\\n  " << escape(fs::absolute(in).string());
    dep << "\n";
    if (!dep) throw ArtError(depfile + ": could not write the dependency file");
  }
  return written;
}

}  // namespace artc
