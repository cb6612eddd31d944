// Scaled copies stretched only where they show give the pixels of SDL's own whole stretch.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <vector>

#include "app/sdl/Letterbox.h"
#include "app/sdl/Screenshot.h"
#include "app/sdl/SdlRenderer.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteAtlas.h"

namespace Tavro::Desktop {
namespace {

eng::DrawItem Quad(float x, float y, float w, float h, int srcW, int srcH) {
  eng::DrawItem it;
  it.texture = "bg_overworld";
  it.srcX = 4;
  it.srcY = 300;
  it.srcW = srcW;
  it.srcH = srcH;
  it.pivot = {0, 0};
  it.position = {x, y};
  it.size = {w, h};
  return it;
}

// The window surface of an X11 window is 24-bit RGB in 32 bits; the screen is `w` x `h`.
std::vector<unsigned char> Render(const eng::DrawList& list, int w, int h, bool visibleStretch, std::size_t* kept) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  std::vector<unsigned char> pixels;
  {
    SdlRenderer r(renderer);
    r.SetVisibleStretch(visibleStretch);
    const Letterbox box = Letterbox::Fit(w, h, list.designWidth, list.designHeight);
    r.Draw(list, box);
    r.Draw(list, box);  // the second frame reuses what the first one kept
    if (kept) *kept = r.keptStretches();
    pixels.assign(static_cast<const unsigned char*>(surface->pixels),
                  static_cast<const unsigned char*>(surface->pixels) + surface->pitch * surface->h);
    eng::DrawList empty;
    r.Draw(empty, box);
    r.Draw(empty, box);
    if (kept) {
      EXPECT_EQ(r.keptStretches(), 0u) << "stretches no longer drawn are dropped";
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  return pixels;
}

TEST(VisibleStretch, ScaledCopiesLookExactlyAsSdlDrawsThem) {
  EnsureAtlasesLoaded();
  ASSERT_NE(eng::SpriteAtlases::Find("bg_overworld"), nullptr);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");  // as the windowed game draws

  eng::DrawList list;
  list.items.push_back(Quad(-1024, -576, 6400, 1296, 16, 200));  // a sky strip far larger than the screen
  eng::DrawItem button = Quad(60, 527, 133, 133, 192, 192);      // shrunk, tinted and faded, inside
  button.color = {0.9f, 0.8f, 1.0f, 0.85f};
  list.items.push_back(button);
  eng::DrawItem glow = Quad(-40, 300, 200, 90, 64, 64);  // additive, leaving the screen on the left
  glow.blend = eng::BlendMode::Additive;
  list.items.push_back(glow);
  eng::DrawItem cropped = Quad(700, 100, 300, 300, 90, 70);  // inside the screen, cut by its own clip
  cropped.clip = {750, 150, 120, 500};
  list.items.push_back(cropped);
  list.items.push_back(Quad(400, 400, 64, 64, 64, 64));  // unscaled

  // The game's window, and one of another shape (letterbox bars: the clip is smaller than the target).
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{1000, 700}}) {
    SCOPED_TRACE(::testing::Message() << w << "x" << h);
    std::size_t kept = 0;
    const auto fast = Render(list, w, h, true, &kept);
    const auto sdl = Render(list, w, h, false, nullptr);
    EXPECT_GE(kept, 3u) << "the sky, the button and the glow take the visible-part stretch";
    ASSERT_EQ(fast.size(), sdl.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < fast.size(); i += 4)
      if (std::memcmp(&fast[i], &sdl[i], 3) != 0) ++differing;
    EXPECT_EQ(differing, 0u);
  }
}

}  // namespace
}  // namespace Tavro::Desktop
