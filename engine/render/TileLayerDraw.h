// TileLayerDraw: draws the tile layers that Tiled maps leave in the scene (only the visible cells).
// Depends on engine_res (TileLayer) and RenderSystem.
#pragma once

#include "engine/render/RenderSystem.h"

namespace eng {

class TileLayer;

/// Adds the visible tiles of a layer. Tile (column, row) covers world x [c, c+1] and y
/// [h-row-1, h-row] (h = the layer's height in tiles) plus the layer's offset and its object's
/// position; Tiled's flip flags are honoured. The texture of a tileset is its image file, named
/// "file:<path>" in the draw list.
void CollectTileLayer(const TileLayer& layer, DrawBuilder& builder, std::uint64_t sourceId);

/// The collector for RenderSystem (registered by default).
CollectResult TileLayerCollector(Component& component, DrawBuilder& builder);

}  // namespace eng
