#include <gtest/gtest.h>

#include <filesystem>

#include "app/Window.h"
#include "app/sdl/Gallery.h"
#include "app/sdl/Screenshot.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteAtlas.h"

namespace fs = std::filesystem;

namespace {
// Share of pixels that differ from the clear colour.
double Covered(const std::vector<unsigned char>& rgb, const eng::Color& clear) {
  auto b = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
  std::size_t n = 0;
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
    if (std::abs(rgb[i] - b(clear.r)) > 8 || std::abs(rgb[i + 1] - b(clear.g)) > 8 || std::abs(rgb[i + 2] - b(clear.b)) > 8) ++n;
  return static_cast<double>(n) / static_cast<double>(rgb.size() / 3);
}
}  // namespace

// Renders the gallery (every atlas frame, every skin, every effect, the material looks) with the
// software renderer and writes it to <build>/screenshots/gallery.png for people to look at.
TEST(Screenshot, GalleryRendersTheArtWithoutAWindow) {
  eng::SpriteAtlases::Clear();
  ASSERT_GT(eng::SpriteAtlases::LoadDefault(), 0) << "build the assets_art target first";
  eng::World world{eng::WorldSettings{1.0 / 60.0}};
  int placed = Tavro::Desktop::BuildGallery();
  EXPECT_GT(placed, 50);
  auto* rs = world.GetOrAddSystem<eng::RenderSystem>();
  rs->Build();
  EXPECT_GE(rs->drawList().items.size(), static_cast<std::size_t>(placed));

  std::vector<unsigned char> rgb;
  ASSERT_TRUE(Tavro::Desktop::RenderToPixels(rs->drawList(), 1280, 720, rgb));
  double covered = Covered(rgb, rs->drawList().clearColor);
  EXPECT_GT(covered, 0.15);  // the art really reached the pixels
  EXPECT_LT(covered, 0.95);

  fs::path out = fs::path(TAVRO_BINARY_DIR) / "screenshots" / "gallery.png";
  fs::create_directories(out.parent_path());
  ASSERT_TRUE(tavro::app::RenderScreenshot(world, out.string()));
  EXPECT_GT(fs::file_size(out), 10000u);
}

TEST(Screenshot, AnEmptyWorldGivesTheClearColourAndABadPathFails) {
  eng::World world{eng::WorldSettings{1.0 / 60.0}};
  auto* rs = world.GetOrAddSystem<eng::RenderSystem>();
  rs->Build();
  std::vector<unsigned char> rgb;
  ASSERT_TRUE(Tavro::Desktop::RenderToPixels(rs->drawList(), 320, 180, rgb));
  EXPECT_EQ(Covered(rgb, rs->drawList().clearColor), 0.0);
  EXPECT_FALSE(tavro::app::RenderScreenshot(world, "/nonexistent-dir/x.png"));
}
