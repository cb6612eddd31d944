// UI images and labels as they reach the pixels: a radial fill is a wedge, an empty fill
// nothing, a horizontal fill a cropped bar; a label's tint colours its words.
#include <gtest/gtest.h>

#include "app/sdl/Screenshot.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/UI.h"

namespace {

struct Fill {
  eng::FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  // Expected colour at the centres of the rect's quadrants: top-left, top-right, bottom-left, bottom-right.
  bool tl, tr, bl, br;
};

}  // namespace

TEST(RadialFill, FillsDrawTheShownPartOnly) {
  const Fill cases[] = {
      {eng::FillMethod::Radial360, 2, true, 0.25f, false, true, false, false},   // from the top, clockwise
      {eng::FillMethod::Radial360, 2, false, 0.25f, true, false, false, false},  // from the top, counter-clockwise
      {eng::FillMethod::Radial360, 0, true, 0.75f, true, true, true, false},     // three quarters from the bottom
      {eng::FillMethod::Radial360, 2, true, 0.0f, false, false, false, false},   // empty
      {eng::FillMethod::Horizontal, 0, true, 0.5f, true, false, true, false},
  };
  for (const Fill& c : cases) {
    eng::World world{eng::WorldSettings{1.0 / 60.0}};
    auto* canvasGo = eng::GameObject::Create("Canvas");
    canvasGo->AddComponent<eng::Canvas>();
    eng::UISystem::Current()->SetScreenSize({1280, 720});
    auto* rt = eng::GameObject::Create("Clock", canvasGo->transform())->AddComponent<eng::RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({400, 400});
    rt->SetAnchoredPosition({440, 160});  // screen x 440..840, y 160..560
    auto* img = rt->gameObject()->AddComponent<eng::Image>();
    img->color = {1, 0, 0, 1};
    img->type = eng::ImageType::Filled;
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillClockwise = c.clockwise;
    img->fillAmount = c.amount;
    world.Tick();
    auto* rs = world.GetOrAddSystem<eng::RenderSystem>();
    rs->Build();
    std::vector<unsigned char> rgb;
    ASSERT_TRUE(Tavro::Desktop::RenderToPixels(rs->drawList(), 1280, 720, rgb));
    auto red = [&](int x, int y) {
      const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * 1280 + static_cast<std::size_t>(x)) * 3];
      return p[0] > 200 && p[1] < 60 && p[2] < 60;
    };
    const std::string what = "method " + std::to_string(static_cast<int>(c.method)) + " origin " +
                             std::to_string(c.origin) + " amount " + std::to_string(c.amount);
    EXPECT_EQ(red(540, 260), c.tl) << what;
    EXPECT_EQ(red(740, 260), c.tr) << what;
    EXPECT_EQ(red(540, 460), c.bl) << what;
    EXPECT_EQ(red(740, 460), c.br) << what;
  }
}

// A label's tint (a disabled or pressed button) colours its words.
TEST(TextTint, TheItemColourMultipliesTheRuns) {
  for (bool tinted : {false, true}) {
    eng::World world{eng::WorldSettings{1.0 / 60.0}};
    auto* canvasGo = eng::GameObject::Create("Canvas");
    canvasGo->AddComponent<eng::Canvas>();
    eng::UISystem::Current()->SetScreenSize({1280, 720});
    auto* rt = eng::GameObject::Create("Label", canvasGo->transform())->AddComponent<eng::RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({1280, 720});
    auto* label = rt->gameObject()->AddComponent<eng::Text>();
    label->fontSize = 300;
    label->text = "<color=#FFFFFF>MM</color>";
    if (tinted) label->SetTint({0, 0, 1, 1});
    world.Tick();
    auto* rs = world.GetOrAddSystem<eng::RenderSystem>();
    rs->Build();
    std::vector<unsigned char> rgb;
    ASSERT_TRUE(Tavro::Desktop::RenderToPixels(rs->drawList(), 1280, 720, rgb));
    int white = 0, blue = 0;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
      white += rgb[i] > 200 && rgb[i + 1] > 200 && rgb[i + 2] > 200;
      blue += rgb[i] < 40 && rgb[i + 1] < 40 && rgb[i + 2] > 200;
    }
    if (tinted) {
      EXPECT_EQ(white, 0);
      EXPECT_GT(blue, 5000);
    } else {
      EXPECT_GT(white, 5000);
    }
  }
}
