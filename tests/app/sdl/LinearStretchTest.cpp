// The windowed stretch gives exactly SDL's own linear stretch, cropped, for every window.
#include "app/sdl/LinearStretch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace Tavro::Desktop {
namespace {

struct Case {
  int srcW, srcH, dstW, dstH;
};

TEST(LinearStretch, EveryWindowMatchesSdlsWholeStretch) {
  // Down- and up-scaling, a thin strip stretched very wide (the sky), equal sizes, a sub-rectangle.
  const Case cases[] = {{192, 192, 133, 133}, {16, 108, 640, 130}, {64, 64, 64, 64},
                        {37, 21, 300, 17},    {200, 90, 61, 250},  {2, 2, 9, 5}};
  std::mt19937 rng(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.srcW << "x" << c.srcH << " -> " << c.dstW << "x" << c.dstH);
    // A page larger than the source rectangle, so that the rectangle's offset and the pitch count.
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, c.srcW + 5, c.srcH + 3, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormat(0, c.dstW, c.dstH, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(page && whole);
    auto* px = static_cast<std::uint8_t*>(page->pixels);
    for (int i = 0; i < page->pitch * page->h; ++i) px[i] = static_cast<std::uint8_t>(rng());
    const SDL_Rect srcRect{3, 2, c.srcW, c.srcH};
    ASSERT_EQ(SDL_SoftStretchLinear(page, &srcRect, whole, nullptr), 0) << SDL_GetError();

    const SDL_Rect windows[] = {{0, 0, c.dstW, c.dstH},
                                {c.dstW / 3, c.dstH / 4, c.dstW - c.dstW / 3, c.dstH / 2},
                                {c.dstW - 1, c.dstH - 1, 1, 1},
                                {0, c.dstH / 2, 1, c.dstH - c.dstH / 2}};
    for (const SDL_Rect& w : windows) {
      std::vector<std::uint32_t> out(static_cast<std::size_t>(w.w * w.h), 0xdeadbeef);
      ASSERT_TRUE(StretchLinearWindow(page->pixels, page->pitch, srcRect, c.dstW, c.dstH, w, out.data(), w.w * 4));
      int mismatches = 0;
      for (int y = 0; y < w.h; ++y)
        for (int x = 0; x < w.w; ++x) {
          const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(whole->pixels) +
                                                                   (w.y + y) * whole->pitch);
          if (row[w.x + x] != out[static_cast<std::size_t>(y * w.w + x)]) ++mismatches;
        }
      EXPECT_EQ(mismatches, 0) << "window " << w.x << "," << w.y << " " << w.w << "x" << w.h;
    }
    SDL_FreeSurface(page);
    SDL_FreeSurface(whole);
  }
}

TEST(LinearStretch, RefusesWhatTheStretchCannotDo) {
  std::uint32_t px[16] = {};
  std::uint32_t out[16] = {};
  EXPECT_FALSE(StretchLinearWindow(px, 16, {0, 0, 1, 4}, 8, 8, {0, 0, 2, 2}, out, 8));   // one column
  EXPECT_FALSE(StretchLinearWindow(px, 16, {0, 0, 4, 4}, 8, 8, {6, 0, 4, 2}, out, 16));  // window past the edge
  EXPECT_FALSE(StretchLinearWindow(px, 16, {0, 0, 4, 4}, 0, 8, {0, 0, 1, 1}, out, 4));   // empty destination
}

}  // namespace
}  // namespace Tavro::Desktop
