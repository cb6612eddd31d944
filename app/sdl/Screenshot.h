// Screenshot: renders the World's current draw list with the software renderer into a PNG, with no
// window (works headless, under Xvfb or with SDL's dummy video driver). Depends on SDL and stb.
#pragma once

#include <string>
#include <vector>

#include "engine/render/DrawList.h"

namespace Tavro::Desktop {

/// Draws `list` at `width` x `height` (letterboxed) with SDL's software renderer into RGB bytes.
/// False (with a logged reason) when SDL cannot make the surface or renderer.
bool RenderToPixels(const eng::DrawList& list, int width, int height, std::vector<unsigned char>& rgb);
/// Writes RGB bytes as a PNG; false when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb);
/// Loads the game's atlases once when none are loaded (a bad index is logged, not fatal).
void EnsureAtlasesLoaded();

}  // namespace Tavro::Desktop
