// TileLayerDraw: culling to the view and gid to source rectangle.
#include "engine/render/TileLayerDraw.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/res/TileLayer.h"

namespace eng {
namespace {
constexpr std::uint32_t kFlipH = 0x80000000u, kFlipV = 0x40000000u, kFlipD = 0x20000000u;

const TilesetInfo* TilesetFor(const std::vector<TilesetInfo>& sets, std::uint32_t gid) {
  const TilesetInfo* best = nullptr;
  for (const auto& t : sets)
    if (static_cast<std::uint32_t>(t.firstGid) <= gid && (!best || t.firstGid > best->firstGid)) best = &t;
  return best;
}
// Where a tileset's pixels come from: its image file, or a loaded atlas page of the same name.
struct TileSource {
  std::string texture;
  int margin = 0, spacing = 0, cellW = 32, cellH = 32;
};

bool FileExists(const std::string& path) {
  // Asked once per tileset image per run: maps are not rewritten while they are shown.
  static std::map<std::string, bool> known;
  auto it = known.find(path);
  if (it == known.end()) {
    std::error_code ec;
    it = known.emplace(path, std::filesystem::is_regular_file(path, ec)).first;
  }
  return it->second;
}

TileSource SourceFor(const TilesetInfo& ts) {
  TileSource src{"file:" + ts.image, ts.margin, ts.spacing, ts.tileWidth, ts.tileHeight};
  if (FileExists(ts.image)) return src;
  // A tileset drawn on one of the game's atlas pages (e.g. "tiles_editor.png", which the build writes
  // to its own folder) is taken from the loaded atlas. An editor page ("<name>_editor") is drawn from
  // the full-resolution "<name>" page when that is the same grid.
  std::string stem = std::filesystem::path(ts.image).stem().string();
  const std::string suffix = "_editor";
  if (stem.size() > suffix.size() && stem.compare(stem.size() - suffix.size(), suffix.size(), suffix) == 0)
    if (const SpriteAtlas* full = SpriteAtlases::Find(stem.substr(0, stem.size() - suffix.size()));
        full && full->grid.columns == ts.columns)
      return {full->name, full->grid.margin, full->grid.spacing, full->grid.cellWidth, full->grid.cellHeight};
  if (const SpriteAtlas* page = SpriteAtlases::Find(stem)) src.texture = page->name;
  return src;
}

// The clips of an atlas page that animate tiles: each keyed by the page position of its first frame,
// so a cell drawn from that frame plays the clip (water and lava surfaces).
struct TileClip {
  std::vector<const SpriteFrame*> frames;
  float fps = 0;
};
std::map<std::pair<int, int>, TileClip> TileClipsOf(const std::string& texture) {
  std::map<std::pair<int, int>, TileClip> out;
  const SpriteAtlas* atlas = SpriteAtlases::Find(texture);
  if (!atlas) return out;
  for (const auto& [name, clip] : atlas->clips) {
    TileClip tc;
    tc.fps = clip.fps;
    for (const std::string& frame : clip.frames)
      if (const SpriteFrame* f = atlas->Find(frame)) tc.frames.push_back(f);
    if (tc.frames.size() < 2 || tc.frames.size() != clip.frames.size() || !(tc.fps > 0)) continue;
    out.emplace(std::make_pair(tc.frames.front()->x, tc.frames.front()->y), std::move(tc));
  }
  return out;
}

}  // namespace

void CollectTileLayer(const TileLayer& layer, DrawBuilder& b, std::uint64_t sourceId) {
  if (!b.camera() || !layer.visible || !layer.tilesets || layer.width <= 0 || layer.height <= 0) return;
  Vec2 origin = layer.transform()->position().xy() + layer.offset;
  Rect v = b.view();
  // Visible columns and rows (row 0 is the top row of the layer).
  int c0 = std::max(0, static_cast<int>(std::floor(v.x - origin.x)));
  int c1 = std::min(layer.width - 1, static_cast<int>(std::ceil(v.x + v.width - origin.x)));
  int r0 =
      std::max(0, static_cast<int>(std::floor(static_cast<float>(layer.height) - (v.y + v.height - origin.y))) - 1);
  int r1 = std::min(layer.height - 1, static_cast<int>(std::ceil(static_cast<float>(layer.height) - (v.y - origin.y))));
  const float ppu = b.pixelsPerUnit();
  const float z = layer.transform()->position().z;
  std::vector<TileSource> sources;
  sources.reserve(layer.tilesets->size());
  for (const TilesetInfo& t : *layer.tilesets) sources.push_back(SourceFor(t));
  std::vector<std::map<std::pair<int, int>, TileClip>> clips;
  clips.reserve(sources.size());
  for (const TileSource& src : sources) clips.push_back(TileClipsOf(src.texture));
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) {
      std::uint32_t raw = layer.GidAt(c, r);
      std::uint32_t gid = raw & TileLayer::kGidMask;
      if (gid == 0) continue;
      const TilesetInfo* ts = TilesetFor(*layer.tilesets, gid);
      if (!ts || ts->image.empty() || ts->columns <= 0) continue;
      int local = static_cast<int>(gid) - ts->firstGid;
      if (ts->tileCount > 0 && local >= ts->tileCount) continue;
      const TileSource& src = sources[static_cast<std::size_t>(ts - layer.tilesets->data())];
      DrawItem it;
      it.kind = DrawKind::Sprite;
      it.texture = src.texture;
      it.srcX = src.margin + (local % ts->columns) * (src.cellW + src.spacing);
      it.srcY = src.margin + (local / ts->columns) * (src.cellH + src.spacing);
      it.srcW = src.cellW;
      it.srcH = src.cellH;
      // A cell drawn from the first frame of a clip plays the clip, on the game's clock.
      const auto& tileClips = clips[static_cast<std::size_t>(ts - layer.tilesets->data())];
      if (auto anim = tileClips.find({it.srcX, it.srcY}); anim != tileClips.end()) {
        const TileClip& clip = anim->second;
        const auto n = static_cast<long long>(clip.frames.size());
        const SpriteFrame& f = *clip.frames[static_cast<std::size_t>(
            static_cast<long long>(std::floor(b.time() * static_cast<double>(clip.fps))) % n)];
        it.srcX = f.x;
        it.srcY = f.y;
        it.srcW = f.w;
        it.srcH = f.h;
      }
      // A tile is one world unit wide; taller tiles stand on their cell's bottom edge, as in Tiled.
      float w = static_cast<float>(ts->tileWidth) / 32.0f * ppu, h = static_cast<float>(ts->tileHeight) / 32.0f * ppu;
      Vec2 bottomLeft =
          b.ToScreen({origin.x + static_cast<float>(c), origin.y + static_cast<float>(layer.height - r - 1)});
      it.position = {bottomLeft.x, bottomLeft.y};
      it.size = {w, h};
      it.pivot = {0, 1};
      bool fh = raw & kFlipH, fv = raw & kFlipV;
      if (raw & kFlipD) {
        // A diagonal flip is a transpose: a quarter turn plus a horizontal flip.
        it.rotation = 90;
        it.pivot = {0.5f, 0.5f};
        it.position = {bottomLeft.x + w * 0.5f, bottomLeft.y - h * 0.5f};
        std::swap(fh, fv);
        fv = !fv;
      }
      it.flipX = fh;
      it.flipY = fv;
      it.color = {1, 1, 1, layer.opacity};
      it.sortOrder = layer.sortingOrder;
      it.z = z;
      it.sourceId = sourceId;
      b.Add(it);
    }
}

CollectResult TileLayerCollector(Component& component, DrawBuilder& builder) {
  auto* layer = dynamic_cast<TileLayer*>(&component);
  if (!layer) return CollectResult::NotMine;
  CollectTileLayer(*layer, builder, layer->GetInstanceID());
  return CollectResult::Drawn;
}

}  // namespace eng
