// TileLayerDraw: culling to the view and gid to source rectangle.
#include "engine/render/TileLayerDraw.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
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
}  // namespace

void CollectTileLayer(const TileLayer& layer, DrawBuilder& b, std::uint64_t sourceId) {
  if (!b.camera() || !layer.visible || !layer.tilesets || layer.width <= 0 || layer.height <= 0) return;
  Vec2 origin = layer.transform()->position().xy() + layer.offset;
  Rect v = b.view();
  // Visible columns and rows (row 0 is the top row of the layer).
  int c0 = std::max(0, static_cast<int>(std::floor(v.x - origin.x)));
  int c1 = std::min(layer.width - 1, static_cast<int>(std::ceil(v.x + v.width - origin.x)));
  int r0 = std::max(0, static_cast<int>(std::floor(static_cast<float>(layer.height) - (v.y + v.height - origin.y))) - 1);
  int r1 = std::min(layer.height - 1, static_cast<int>(std::ceil(static_cast<float>(layer.height) - (v.y - origin.y))));
  const float ppu = b.pixelsPerUnit();
  const float z = layer.transform()->position().z;
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) {
      std::uint32_t raw = layer.GidAt(c, r);
      std::uint32_t gid = raw & TileLayer::kGidMask;
      if (gid == 0) continue;
      const TilesetInfo* ts = TilesetFor(*layer.tilesets, gid);
      if (!ts || ts->image.empty() || ts->columns <= 0) continue;
      int local = static_cast<int>(gid) - ts->firstGid;
      if (ts->tileCount > 0 && local >= ts->tileCount) continue;
      DrawItem it;
      it.kind = DrawKind::Sprite;
      it.texture = "file:" + ts->image;
      it.srcX = ts->margin + (local % ts->columns) * (ts->tileWidth + ts->spacing);
      it.srcY = ts->margin + (local / ts->columns) * (ts->tileHeight + ts->spacing);
      it.srcW = ts->tileWidth;
      it.srcH = ts->tileHeight;
      // A tile is one world unit wide; taller tiles stand on their cell's bottom edge, as in Tiled.
      float w = static_cast<float>(ts->tileWidth) / 32.0f * ppu, h = static_cast<float>(ts->tileHeight) / 32.0f * ppu;
      Vec2 bottomLeft = b.ToScreen({origin.x + static_cast<float>(c), origin.y + static_cast<float>(layer.height - r - 1)});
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
      it.sortOrder = -50;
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
