#include <gtest/gtest.h>

#include <filesystem>

#include "app/Window.h"
#include "app/sdl/Gallery.h"
#include "app/sdl/Screenshot.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/UI.h"

namespace fs = std::filesystem;

namespace {
// Share of pixels that differ from the clear colour.
double Covered(const std::vector<unsigned char>& rgb, const eng::Color& clear) {
  auto b = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
  std::size_t n = 0;
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
    if (std::abs(rgb[i] - b(clear.r)) > 8 || std::abs(rgb[i + 1] - b(clear.g)) > 8 ||
        std::abs(rgb[i + 2] - b(clear.b)) > 8)
      ++n;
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

// A UI canvas with a 9-slice panel, a rich-text label (colour, size, line break, inline icons from
// the interface atlas), a half-filled bar, a radial timer wedge and a button; writes
// <build>/screenshots/ui.png.
TEST(Screenshot, UiCanvasWithRichTextAndIconsReachesThePixels) {
  eng::SpriteAtlases::Clear();
  ASSERT_GT(eng::SpriteAtlases::LoadDefault(), 0) << "build the assets_art target first";
  // The label's icon set "Icons": frames "0".."3" are interface icons.
  const eng::SpriteAtlas* ui = eng::SpriteAtlases::Find("ui");
  ASSERT_NE(ui, nullptr);
  eng::SpriteAtlas icons = *ui;
  icons.name = "Icons";
  icons.frames.clear();
  const char* iconFrames[] = {"icon_coin", "icon_star", "icon_fireball", "icon_mushroom"};
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(ui->Find(iconFrames[i]), nullptr) << iconFrames[i];
    icons.frames[std::to_string(i)] = *ui->Find(iconFrames[i]);
  }
  eng::SpriteAtlases::Add(icons);

  eng::World world{eng::WorldSettings{1.0 / 60.0}};
  auto* canvasGo = eng::GameObject::Create("Canvas");
  canvasGo->AddComponent<eng::CanvasScaler>();
  auto* canvas = canvasGo->AddComponent<eng::Canvas>();
  canvas->UpdateGeometry();
  auto rect = [&](const char* name, eng::Transform* parent, float x, float y, float w, float h) {
    auto* rt = eng::GameObject::Create(name, parent)->AddComponent<eng::RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({w, h});
    rt->SetAnchoredPosition({x, y});
    return rt;
  };
  auto* panel = rect("Panel", canvasGo->transform(), 360, 200, 1200, 680);
  auto* panelImage = panel->gameObject()->AddComponent<eng::Image>();
  panelImage->sprite = "ui/panel_dark";
  panelImage->type = eng::ImageType::Sliced;
  auto* label = rect("Label", panel->transform(), 40, 240, 1120, 400)->gameObject()->AddComponent<eng::Text>();
  label->fontSize = 90;
  label->spriteAsset = "Icons";
  label->text =
      "<size=65%>LEVEL 12</size>\nSTART <sprite=1><sprite=2>\n<color=#FFB400>250</color> <sprite=0> is not enough";
  auto* barBg = rect("BarBg", panel->transform(), 100, 120, 700, 70)->gameObject()->AddComponent<eng::Image>();
  barBg->sprite = "ui/bar_bg";
  barBg->type = eng::ImageType::Sliced;
  auto* bar = rect("Bar", panel->transform(), 100, 120, 700, 70)->gameObject()->AddComponent<eng::Image>();
  bar->sprite = "ui/bar_fill_green";
  bar->type = eng::ImageType::Filled;
  bar->fillAmount = 0.5f;
  // A countdown: the star icon shown as a wedge, two thirds left, over a dim copy.
  auto* clockBg = rect("ClockBg", panel->transform(), 860, 60, 200, 200)->gameObject()->AddComponent<eng::Image>();
  clockBg->sprite = "ui/icon_star";
  clockBg->color = {1, 1, 1, 0.3f};
  auto* clock = rect("Clock", panel->transform(), 860, 60, 200, 200)->gameObject()->AddComponent<eng::Image>();
  clock->sprite = "ui/icon_star";
  clock->type = eng::ImageType::Filled;
  clock->fillMethod = eng::FillMethod::Radial360;
  clock->fillOrigin = 2;
  clock->fillAmount = 0.66f;
  auto* button = rect("Button", panel->transform(), 100, 20, 400, 90)->gameObject()->AddComponent<eng::Image>();
  button->sprite = "ui/button_green";
  button->type = eng::ImageType::Sliced;
  auto* buttonLabel = rect("Text", button->transform(), 0, 0, 400, 90)->gameObject()->AddComponent<eng::Text>();
  buttonLabel->fontSize = 48;
  buttonLabel->text = "PLAY";
  world.Tick();

  auto* rs = world.GetOrAddSystem<eng::RenderSystem>();
  rs->Build();
  int texts = 0, iconRuns = 0, wedges = 0;
  for (const auto& it : rs->drawList().items) {
    if (it.kind == eng::DrawKind::Text) {
      ++texts;
      for (const auto& run : rs->drawList().texts[static_cast<std::size_t>(it.text)].runs)
        iconRuns += !run.sprite.empty();
      EXPECT_GE(it.sortLayer, 1);  // canvases draw above the world
    }
    wedges += !it.polygon.empty();
  }
  EXPECT_EQ(texts, 2);
  EXPECT_EQ(iconRuns, 3);
  EXPECT_EQ(wedges, 1);

  std::vector<unsigned char> rgb;
  ASSERT_TRUE(Tavro::Desktop::RenderToPixels(rs->drawList(), 1280, 720, rgb));
  // Pixels in the label's first lines (the design rect is the canvas rect scaled by 2/3) carry text:
  // some are much brighter than the panel.
  int bright = 0;
  for (int y = 200; y < 330; ++y)
    for (int x = 280; x < 1000; ++x) {
      const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * 1280 + static_cast<std::size_t>(x)) * 3];
      bright += (p[0] > 200 && p[1] > 200 && p[2] > 200);
    }
  EXPECT_GT(bright, 500);
  fs::path out = fs::path(TAVRO_BINARY_DIR) / "screenshots" / "ui.png";
  fs::create_directories(out.parent_path());
  ASSERT_TRUE(Tavro::Desktop::WritePng(out.string(), 1280, 720, rgb));
}
