/*
 * Checks the pixel operations of Image on tiny pictures built in memory, with no files involved.
 * Each test paints a few known pixels, runs one operation and compares single pixels whose
 * expected values can be worked out by hand. The tests share no state.
 */
#include "Image.h"

#include <gtest/gtest.h>

using namespace artc;

namespace {

// Red encodes the column and green the row, so a copied pixel tells where it came from: (3, 0) is
// {13, 100, 0, 255}. The values stay distinct up to 246 columns and 156 rows, where a byte would
// wrap.
Image Gradient(int w, int h) {
  Image img(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      img.At(x, y) = {static_cast<std::uint8_t>(10 + x), static_cast<std::uint8_t>(100 + y), 0, 255};
  }
  return img;
}

}  // namespace

TEST(ImageBlit, FillsTheExtrusionBandByMode) {
  const Image src = Gradient(4, 3);
  struct Case {
    Extrude mode;
    Pixel left, top;  // the band pixel left of (0,0)'s row, above (0,0)'s column
  };
  const Case cases[] = {
      {Extrude::Clamp, src.At(0, 0), src.At(0, 0)},
      {Extrude::Wrap, src.At(3, 0), src.At(0, 2)},
      {Extrude::WrapX, src.At(3, 0), src.At(0, 0)},
      {Extrude::WrapY, src.At(0, 0), src.At(0, 2)},
      {Extrude::None, Pixel{}, Pixel{}},
  };
  for (const Case& c : cases) {
    Image page(8, 8);
    // The 4 x 3 source lands on x 2..5 and y 2..4, and its 1 px band reaches x 1 and y 1, which
    // leaves (0, 0) untouched.
    page.Blit(src, 2, 2, 1, c.mode);
    EXPECT_EQ(page.At(2, 2), src.At(0, 0));
    EXPECT_EQ(page.At(1, 2), c.left) << static_cast<int>(c.mode);
    EXPECT_EQ(page.At(2, 1), c.top) << static_cast<int>(c.mode);
    EXPECT_EQ(page.At(0, 0), Pixel{}) << "nothing is written past the band";
  }
}

TEST(ImageTrim, FindsTheOpaqueBoundsAndBleedsColourIntoClearPixels) {
  Image img(12, 5);
  img.At(2, 1) = {200, 40, 10, 255};
  img.At(3, 3) = {200, 40, 10, 128};
  // The half-clear pixel at (3, 3) counts too: columns 2..3 and rows 1..3 give a width of 2 and a
  // height of 3.
  EXPECT_EQ(img.OpaqueBounds(), (Rect{2, 1, 2, 3}));
  EXPECT_TRUE(Image(3, 3).OpaqueBounds().Empty());
  img.BleedColours(2);
  EXPECT_EQ(img.At(1, 1).r, 200) << "clear neighbours take the colour";
  EXPECT_EQ(img.At(1, 1).a, 0) << "but stay clear";
  EXPECT_EQ(img.At(9, 0).r, 0) << "pixels beyond the radius are left alone";
}

TEST(ImageOutline, SurroundsTheShapeWithARoundBandUnderIt) {
  Image img(21, 21);
  img.At(10, 10) = {255, 255, 255, 255};
  img.AddOutline(4, {0, 0, 0, 255});
  EXPECT_EQ(img.At(10, 10), (Pixel{255, 255, 255, 255})) << "the shape stays on top";
  EXPECT_EQ(img.At(13, 10).a, 255) << "3 px to the side is inside the outline";
  EXPECT_EQ(img.At(10, 7).a, 255);
  EXPECT_GT(img.At(13, 13).a, 0) << "4.2 px away: the anti-aliased rim";
  EXPECT_LT(img.At(13, 13).a, 255);
  EXPECT_EQ(img.At(14, 14).a, 0) << "the corner at 5.7 px is outside: the band is round";
  // At 5 px straight to the side, even the soft rim of the 4 px band has ended.
  EXPECT_EQ(img.At(15, 10).a, 0);
  EXPECT_EQ(img.At(13, 10).r, 0) << "in the outline's colour";
}
