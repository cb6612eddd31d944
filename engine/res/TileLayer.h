// TileLayer and LevelMap: what a built Tiled map leaves in the scene for the renderer and the game.
// Depends on core components and Math.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

/// One tileset of a map, as the renderer needs it.
struct TilesetInfo {
  int firstGid = 1;
  std::string name;
  /// The tileset image, as a path resolved against the map's folder ("" for image-collection sets).
  std::string image;
  /// The external tileset file (.tsj) when it was not embedded, else "".
  std::string source;
  int tileWidth = 32, tileHeight = 32;  ///< pixels
  int columns = 0, tileCount = 0;
  int imageWidth = 0, imageHeight = 0;  ///< pixels
  int margin = 0, spacing = 0;          ///< pixels
};

/// The tiles of one Tiled tile layer. Gids are row-major from the top row, as in the file, with
/// Tiled's flip bits kept (mask them with kGidMask). Offset is in world units (y up). Main thread only.
class TileLayer : public Component {
 public:
  /// Tiled's flip/rotation flags live in the top four bits of a gid.
  static constexpr std::uint32_t kGidMask = 0x0FFFFFFFu;

  std::string KindName() const override { return "TileLayer"; }
  /// The gid at column x, row y (row 0 is the top row); 0 when empty or outside.
  std::uint32_t GidAt(int x, int y) const;

  std::string layerName;
  int width = 0, height = 0;  ///< tiles
  std::vector<std::uint32_t> gids;
  std::shared_ptr<const std::vector<TilesetInfo>> tilesets;
  Vec2 parallax{1, 1};  ///< Tiled's parallaxx/parallaxy (group factors multiplied in)
  Vec2 offset{0, 0};    ///< world units, y up (group offsets added in)
  float opacity = 1;
  bool visible = true;
  /// The physics layer of its solid boxes, or -1 for a layer that only draws.
  int physicsLayer = -1;
  /// Draw order among world renderers (as a sprite's `sortingOrder`): -50, behind every sprite the
  /// game draws, unless the layer's int property `sortingOrder` says otherwise (water drawn over the
  /// swimmer, say).
  int sortingOrder = kDefaultSortingOrder;
  static constexpr int kDefaultSortingOrder = -50;
};

/// Facts about a built map, on its root object: size, the player's start and the objects by Tiled id.
class LevelMap : public Component {
 public:
  std::string KindName() const override { return "LevelMap"; }
  /// The object built for a Tiled object id, or nullptr.
  GameObject* FindByTiledId(int id) const;

  std::string file;
  int width = 0, height = 0;  ///< tiles (= world units)
  bool hasPlayerStart = false;
  /// Position of the object of class "Player" (world units).
  Vec3 playerStart{};
  std::map<int, Ref<GameObject>> objectsById;
};

}  // namespace eng
