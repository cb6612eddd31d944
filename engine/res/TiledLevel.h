// TiledLevel: builds Tiled 1.8+ JSON maps (.tmj) into scene objects, and registers the scene builders
// for levels ("LevelN" from assets/levels) and scene files (assets/scenes). Conventions: docs/levels.md.
// Depends on TreeBuilder, Resources, TileLayer; colliders are made through the component registry.
#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace eng {

/// Level and scene loading. Main thread only.
namespace TiledLevel {

/// Most tiles across or down a map or a tile layer (the largest level is 210 x 20).
inline constexpr int kMaxMapSide = 10000;
/// Most tiles in one tile layer, and in the map (width x height): 1,048,576 (1024 x 1024), 4 MiB of
/// tile numbers per layer.
inline constexpr long long kMaxTilesPerLayer = 1 << 20;
/// Most layers in a map, groups and their nested layers included.
inline constexpr int kMaxLayers = 64;
/// Most objects in a map, over all object layers (the largest level has 75). Counted before anything
/// is built, so a map far past it is refused at once instead of loading for minutes.
inline constexpr int kMaxObjects = 10000;
/// Largest magnitude of a pixel number in a map (positions, sizes, offsets): 32,000,000 px, the
/// world's range of 1e6 units at 32 px per unit. Rotations, parallax and opacity keep to 1e6.
inline constexpr double kMaxMapPixels = 32e6;

/// Makes one solid box of a physics tile layer: `holder` is the layer's collider object (on the
/// physics layer), `center` and `size` are in world units relative to it.
using SolidBoxHook = std::function<void(GameObject* holder, Vec2 center, Vec2 size)>;

/// Builds the map at `file` into the active scene as one root named after the file, inside an
/// AwakeBatch. Throws AssetError naming the file, the object id and the field for anything it cannot
/// build. Returns the root (which carries a LevelMap).
GameObject* BuildMap(const std::string& file);

/// Folder below the resource roots where an object's class names its prefab (default "Prefabs").
void SetPrefabFolder(const std::string& folder);
const std::string& PrefabFolder();
/// Replaces how solid boxes are made (default: a "BoxCollider2D" component created through the
/// component registry with its "offset" and "size" fields). Pass nullptr for the default.
void SetSolidBoxHook(SolidBoxHook hook);

/// Folders the scene builders read (defaults: the source tree's assets/levels and assets/scenes).
void SetLevelFolder(const std::string& folder);
void SetSceneFolder(const std::string& folder);
/// Registers with the current World's SceneManager a builder for "LevelN" (<level folder>/LevelN.tmj),
/// for map files given to LoadMapAsLevel, and for scene files (<scene folder>/<name>.json, a list of
/// root objects in the prefab format). Also declares the scene names found in both folders.
void RegisterSceneBuilders();
/// Loads an arbitrary .tmj file as a level scene at the end of this frame; the scene is named after
/// the file ("Level3" for Level3.tmj). Returns that name, or "" (logged) when the file does not exist.
std::string LoadMapAsLevel(const std::string& file);

/// Builds a scene file (prefab format: {"roots": [...]} or a list of objects) into the active scene.
/// Throws AssetError.
void BuildSceneFile(const std::string& file);

}  // namespace TiledLevel
}  // namespace eng
