// Screenshot: renders the World's current draw list with the software renderer into a PNG, with no
// window (works headless, under Xvfb or with SDL's dummy video driver). Depends on SDL and stb.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace Tavro::Desktop {

class SdlRenderer;

/// Draws `list` at `width` x `height` (letterboxed) with SDL's software renderer into RGB bytes.
/// False (with a logged reason) when SDL cannot make the surface or renderer.
bool RenderToPixels(const eng::DrawList& list, int width, int height, std::vector<unsigned char>& rgb);
/// A frame drawn by SDL's software renderer into memory, with no window, that keeps its renderer
/// (and so its textures) from one Draw to the next: for benchmarks and tests of the windowed
/// drawing. The target is 32-bit RGB like an X11 window surface; `linearFiltering` scales copies as
/// the window does.
class OffscreenFrame {
 public:
  OffscreenFrame(int width, int height, bool linearFiltering);
  ~OffscreenFrame();
  OffscreenFrame(const OffscreenFrame&) = delete;
  OffscreenFrame& operator=(const OffscreenFrame&) = delete;
  /// False (with a logged reason) when SDL could not make the target or the renderer.
  bool ok() const { return _draw != nullptr; }
  /// Draws `list` letterboxed into the whole target, every queued copy done on return. Only when ok().
  void Draw(const eng::DrawList& list);
  /// The renderer that draws (settings, counters). Only when ok().
  SdlRenderer& renderer() { return *_draw; }

 private:
  int _width, _height;
  ::SDL_Surface* _surface = nullptr;
  ::SDL_Renderer* _renderer = nullptr;
  std::unique_ptr<SdlRenderer> _draw;
};

/// Writes RGB bytes as a PNG; false when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb);
/// Loads the game's atlases once when none are loaded (a bad index is logged, not fatal).
void EnsureAtlasesLoaded();

}  // namespace Tavro::Desktop
