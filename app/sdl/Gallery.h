// Gallery: a scene that shows every loaded sprite frame (tiles, items, characters and every skin
// variant), every particle effect mid-play and the material looks (glow, tint, alpha, mirroring),
// for screenshots that check the art and the renderer together. Depends on engine_render.
#pragma once

#include <string>

#include "engine/core/GameObject.h"

namespace Tavro::Desktop {

/// Scene name of the gallery ("RenderGallery").
inline constexpr const char* kGallerySceneName = "RenderGallery";

/// Scene name of the render test map ("RenderTestMap").
inline constexpr const char* kTestMapSceneName = "RenderTestMap";
/// Resource path of the test map (a Tiled map whose classes name sprite-only prefabs in "Gallery/").
inline constexpr const char* kTestMapResource = "Gallery/TestMap";

/// Builds the gallery into the active scene of the current World (atlases must be loaded).
/// Returns how many sprites it placed.
int BuildGallery();
/// Builds the render test map (every tile, item, enemy and effect kind, with its own camera) into the
/// active scene: the map "Gallery/TestMap.tmj" under the resource roots, its object classes read from
/// the prefab folder "Gallery" (restored afterwards). Throws eng::AssetError when the map is missing
/// or does not build. Returns the map's root.
eng::GameObject* BuildTestMap();
/// Declares the scenes "RenderGallery" and "RenderTestMap" with the SceneManager, so
/// `tavro --scene RenderGallery --frames 20 --screenshot gallery.png` (or RenderTestMap) renders them.
void RegisterGalleryScene();

}  // namespace Tavro::Desktop
