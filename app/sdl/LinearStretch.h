// LinearStretch: the part of a bilinear stretch that is on screen, computed with the arithmetic of
// SDL's own software stretch (SDL_SoftStretchLinear), so that the software renderer can scale just
// the visible pixels of a large scaled copy (a sky strip stretched over the whole level) and get
// the very pixels SDL would have produced. Depends on SDL2.
#pragma once

#include <SDL.h>

namespace Tavro::Desktop {

/// Writes the `window` part (destination pixels, inside [0, dstW) x [0, dstH)) of the stretch of
/// `srcRect` of the 32-bit image `src` (row pitch `srcPitch` bytes) to `dstW` x `dstH` pixels into
/// `out` (window-sized, row pitch `outPitch` bytes). False (nothing written) when the sizes are
/// outside what the stretch supports: sources under 2 x 2 pixels, sizes over 65535.
bool StretchLinearWindow(const void* src, int srcPitch, const SDL_Rect& srcRect, int dstW, int dstH,
                         const SDL_Rect& window, void* out, int outPitch);

}  // namespace Tavro::Desktop
