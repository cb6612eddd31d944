// Gallery: a scene that shows every loaded sprite frame (tiles, items, characters and every skin
// variant), every particle effect mid-play and the material looks (glow, tint, alpha, mirroring),
// for screenshots that check the art and the renderer together. Depends on engine_render.
#pragma once

#include <string>

namespace Tavro::Desktop {

/// Scene name of the gallery ("RenderGallery").
inline constexpr const char* kGallerySceneName = "RenderGallery";

/// Builds the gallery into the active scene of the current World (atlases must be loaded).
/// Returns how many sprites it placed.
int BuildGallery();
/// Declares the "RenderGallery" scene with the SceneManager, so `tavro --scene RenderGallery
/// --frames 20 --screenshot gallery.png` renders it.
void RegisterGalleryScene();

}  // namespace Tavro::Desktop
