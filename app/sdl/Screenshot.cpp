// Screenshot: software rendering to a surface and PNG writing.
#include "app/sdl/Screenshot.h"

#include <SDL.h>

#include "app/sdl/Letterbox.h"
#include "app/sdl/SdlRenderer.h"
#include "engine/core/Debug.h"
#include "engine/render/SpriteAtlas.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace Tavro::Desktop {

// Draw lists are rendered into memory by SDL's software renderer, once into an RGB buffer by
// RenderToPixels or repeatedly into a kept surface by OffscreenFrame, and WritePng stores such a
// buffer. Both drawing paths go through SdlRenderer with a letterbox fitted from the list's design
// size. Neither loads atlases, so EnsureAtlasesLoaded has to run before a list with atlas sprites
// is drawn.
void EnsureAtlasesLoaded() {
  if (!eng::SpriteAtlases::Names().empty()) return;
  try {
    int n = eng::SpriteAtlases::LoadDefault();
    if (n == 0)
      eng::Debug::LogWarning("no atlases in " + eng::SpriteAtlases::DefaultDirectory() + "; sprites are not drawn");
  } catch (const eng::AtlasError& e) {
    eng::Debug::LogError(e.what());
  }
}

bool RenderToPixels(const eng::DrawList& list, int width, int height, std::vector<unsigned char>& rgb) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    eng::Debug::LogError(std::string("screenshot surface: ") + SDL_GetError());
    return false;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    eng::Debug::LogError(std::string("software renderer: ") + SDL_GetError());
    SDL_FreeSurface(surface);
    return false;
  }
  bool ok = true;
  {
    // The inner scope destroys r, and with it its textures, before SDL_DestroyRenderer runs; SDL
    // frees a renderer's textures along with it, so the other order would destroy them twice.
    SdlRenderer r(renderer);
    r.Draw(list, Letterbox::Fit(width, height, list.designWidth, list.designHeight));
    rgb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), width * 3) != 0) {
      eng::Debug::LogError(std::string("reading pixels: ") + SDL_GetError());
      ok = false;
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  return ok;
}

OffscreenFrame::OffscreenFrame(int width, int height, bool linearFiltering) : _width(width), _height(height) {
  // Textures take the filtering in force when they are made.
  if (linearFiltering) SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  if (_surface) _renderer = SDL_CreateSoftwareRenderer(_surface);
  // A failed surface also leaves _renderer null, so this one test covers both failures; _draw then
  // stays empty, which is what ok() reports.
  if (!_renderer) {
    eng::Debug::LogError(std::string("offscreen frame: ") + SDL_GetError());
    return;
  }
  _draw = std::make_unique<SdlRenderer>(_renderer);
}

OffscreenFrame::~OffscreenFrame() {
  // The order matters: textures go before the renderer that owns them, and the renderer before the
  // surface it draws into.
  _draw.reset();
  if (_renderer) SDL_DestroyRenderer(_renderer);
  if (_surface) SDL_FreeSurface(_surface);
}

void OffscreenFrame::Draw(const eng::DrawList& list) {
  _draw->Draw(list, Letterbox::Fit(_width, _height, list.designWidth, list.designHeight));
  // Queued (batched) copies reach the pixels here, so a timed Draw covers the whole drawing.
  SDL_RenderFlush(_renderer);
}

// Rows are tightly packed, so rgb must hold width * height * 3 bytes, as RenderToPixels leaves it.
bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb) {
  return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

}  // namespace Tavro::Desktop
