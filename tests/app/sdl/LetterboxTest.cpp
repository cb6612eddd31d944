#include <gtest/gtest.h>

#include "app/sdl/Letterbox.h"

using Tavro::Desktop::Letterbox;

TEST(Letterbox, FitsTheDesignAreaCentredWithBarsOnTheLongSide) {
  struct Case {
    int w, h;
    float x, y, width, height, scale;
  };
  const Case cases[] = {
      {1280, 720, 0, 0, 1280, 720, 1.0f},      // exact
      {1920, 1080, 0, 0, 1920, 1080, 1.5f},    // same aspect, larger
      {1920, 1200, 0, 60, 1920, 1080, 1.5f},   // 16:10: bars top and bottom
      {2560, 1080, 320, 0, 1920, 1080, 1.5f},  // 21:9: bars left and right
      {800, 800, 0, 175, 800, 450, 0.625f},    // square
      {640, 720, 0, 180, 640, 360, 0.5f},      // narrow
  };
  for (const Case& c : cases) {
    Letterbox b = Letterbox::Fit(c.w, c.h, 1280, 720);
    EXPECT_FLOAT_EQ(b.x, c.x) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(b.y, c.y) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(b.width, c.width) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(b.height, c.height) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(b.scale, c.scale) << c.w << "x" << c.h;
  }
  // A minimised (zero-size) window gives an empty area instead of dividing by zero.
  Letterbox z = Letterbox::Fit(0, 0, 1280, 720);
  EXPECT_FLOAT_EQ(z.width, 0);
}

TEST(Letterbox, WindowPointsMapToDesignPixelsAndBarsLieOutside) {
  Letterbox b = Letterbox::Fit(2560, 1080, 1280, 720);
  float dx, dy;
  b.ToDesign(320, 0, dx, dy);
  EXPECT_FLOAT_EQ(dx, 0);
  EXPECT_FLOAT_EQ(dy, 0);
  b.ToDesign(1280, 540, dx, dy);
  EXPECT_FLOAT_EQ(dx, 640);
  EXPECT_FLOAT_EQ(dy, 360);
  b.ToDesign(100, 540, dx, dy);  // in the left bar
  EXPECT_LT(dx, 0);
  EXPECT_FALSE(b.InsideDesign(dx, dy, 1280, 720));
}
