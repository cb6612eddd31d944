// UI images and labels as they reach the pixels: a radial fill is a wedge, an empty fill
// nothing, a horizontal fill a cropped bar; a label's tint colours its words, its face, outline and
// shadow are drawn.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/sdl/FontFaces.h"
#include "engine/core/Debug.h"

#include "app/sdl/Screenshot.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/UI.h"

namespace {

// One row of the fill table: the four image settings, then whether each quadrant's centre should
// come out red.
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
  // Example for the third row: starting at the bottom and turning clockwise, the fill passes
  // bottom-left, top-left and top-right, which makes 0.75 of the circle, so only bottom-right
  // stays unfilled.
  const Fill cases[] = {
      {eng::FillMethod::Radial360, 2, true, 0.25f, false, true, false, false},   // from the top, clockwise
      {eng::FillMethod::Radial360, 2, false, 0.25f, true, false, false, false},  // from the top, counter-clockwise
      {eng::FillMethod::Radial360, 0, true, 0.75f, true, true, true, false},     // three quarters from the bottom
      {eng::FillMethod::Radial360, 2, true, 0.0f, false, false, false, false},   // empty
      {eng::FillMethod::Horizontal, 0, true, 0.5f, true, false, true, false},
  };
  for (const Fill& c : cases) {
    // A new world for each case keeps the previous case's image out of the picture.
    eng::World world{eng::WorldSettings{1.0 / 60.0}};
    auto* canvasGo = eng::GameObject::Create("Canvas");
    canvasGo->AddComponent<eng::Canvas>();
    // The same size as the picture rendered below, so one canvas unit is one pixel and the sample
    // points can be given as plain pixel positions.
    eng::UISystem::Current()->SetScreenSize({1280, 720});
    auto* rt = eng::GameObject::Create("Clock", canvasGo->transform())->AddComponent<eng::RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({400, 400});
    // Canvas y grows upwards and picture y downwards, but the rect is centred vertically (720 -
    // 560 = 160), so its range is the same in both.
    rt->SetAnchoredPosition({440, 160});  // screen x 440..840, y 160..560
    // No sprite is set, so the colour alone decides what the shown part looks like.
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
    // The buffer holds rows of 1280 pixels from the top, three bytes each: pixel (540, 260) starts
    // at (260 * 1280 + 540) * 3 = 1000020. The limits leave room for small rounding differences.
    auto red = [&](int x, int y) {
      const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * 1280 + static_cast<std::size_t>(x)) * 3];
      return p[0] > 200 && p[1] < 60 && p[2] < 60;
    };
    const std::string what = "method " + std::to_string(static_cast<int>(c.method)) + " origin " +
                             std::to_string(c.origin) + " amount " + std::to_string(c.amount);
    // The rect's centre is (640, 360) and the samples lie 100 pixels from it on both axes, well
    // away from the edges of a quarter wedge or a half bar, where blended pixels could upset the
    // result.
    EXPECT_EQ(red(540, 260), c.tl) << what;
    EXPECT_EQ(red(740, 260), c.tr) << what;
    EXPECT_EQ(red(540, 460), c.bl) << what;
    EXPECT_EQ(red(740, 460), c.br) << what;
  }
}

// A label's tint (a disabled or pressed button) colours its words.
TEST(TextTint, TheItemColourMultipliesTheRuns) {
  // The untinted pass is the control: it shows that the label does produce white pixels, so their
  // absence in the tinted pass means something.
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
    // The white comes from a colour tag, so the test also covers text that sets its own colour:
    // white times the blue tint must give blue.
    label->text = "<color=#FFFFFF>MM</color>";
    if (tinted) label->SetTint({0, 0, 1, 1});
    world.Tick();
    auto* rs = world.GetOrAddSystem<eng::RenderSystem>();
    rs->Build();
    std::vector<unsigned char> rgb;
    ASSERT_TRUE(Tavro::Desktop::RenderToPixels(rs->drawList(), 1280, 720, rgb));
    int white = 0, blue = 0;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
      // Each comparison adds 0 or 1. Blended glyph edges match neither colour and are not counted.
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

namespace {

// Renders one 1280 x 720 label (white "MM" at 200 canvas units on the sky colour) set up by `setUp`.
std::vector<unsigned char> RenderLabel(const std::function<void(eng::Text&)>& setUp, int labels = 1) {
  // The world lives only for this call and just the pixels are returned, so pictures made by
  // separate calls can be compared.
  eng::World world{eng::WorldSettings{1.0 / 60.0}};
  auto* canvasGo = eng::GameObject::Create("Canvas");
  canvasGo->AddComponent<eng::Canvas>();
  eng::UISystem::Current()->SetScreenSize({1280, 720});
  // All labels share one rect and lie exactly on top of each other; a second one adds another use
  // of the font without moving any glyph.
  for (int i = 0; i < labels; ++i) {
    auto* rt = eng::GameObject::Create("Label", canvasGo->transform())->AddComponent<eng::RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({1280, 720});
    auto* label = rt->gameObject()->AddComponent<eng::Text>();
    label->fontSize = 200;
    label->text = "MM";
    // Runs after the defaults, so a caller can override them, and before the tick and Build that
    // turn the label into draw items.
    setUp(*label);
  }
  world.Tick();
  auto* rs = world.GetOrAddSystem<eng::RenderSystem>();
  rs->Build();
  std::vector<unsigned char> rgb;
  // ASSERT_TRUE needs a function that returns void, so a failed render is recorded here and the
  // function still returns the buffer.
  EXPECT_TRUE(Tavro::Desktop::RenderToPixels(rs->drawList(), 1280, 720, rgb));
  return rgb;
}

// Counts pixels whose channels each differ from the given colour by less than 40; for a target of
// 255 that means 216 to 255. The bytes are promoted to int, so the differences may be negative.
int Count(const std::vector<unsigned char>& rgb, int r, int g, int b) {
  int n = 0;
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
    n += std::abs(rgb[i] - r) < 40 && std::abs(rgb[i + 1] - g) < 40 && std::abs(rgb[i + 2] - b) < 40;
  return n;
}

}  // namespace

TEST(TextLooks, OutlineAndShadowAreDrawnInTheirColours) {
  const auto plain = RenderLabel([](eng::Text&) {});
  const auto outlined = RenderLabel([](eng::Text& t) {
    t.outlineColor = {1, 0, 0, 1};
    t.outlineWidth = 6;
  });
  const auto shadowed = RenderLabel([](eng::Text& t) {
    t.shadowColor = {0, 1, 0, 1};
    // Canvas y grows upwards, so the negative y moves the shadow down.
    t.shadowOffset = {12, -12};
  });
  const int white = Count(plain, 255, 255, 255);
  EXPECT_GT(white, 5000);
  // The plain label has no red or green at all, so such pixels in the other two pictures come from
  // the outline or the shadow.
  EXPECT_EQ(Count(plain, 255, 0, 0), 0);
  EXPECT_EQ(Count(plain, 0, 255, 0), 0);
  // The outline rings the glyphs (the glyphs themselves stay white, drawn over it).
  EXPECT_GT(Count(outlined, 255, 0, 0), 2000);
  // Allows the outline to cost up to a tenth of the white pixels: with 10000 in the plain picture,
  // more than 9000 must remain.
  EXPECT_GT(Count(outlined, 255, 255, 255), white * 9 / 10);
  // The shadow shows below right of the glyphs only.
  EXPECT_GT(Count(shadowed, 0, 255, 0), 1000);
  EXPECT_EQ(Count(outlined, 0, 255, 0), 0);
}

TEST(TextLooks, ANamedFaceDrawsItsGlyphsAndAMissingOneFallsBackWithOneWarning) {
  std::vector<std::string> warnings;
  // Collects only warnings; messages of other levels passed to this sink are dropped.
  eng::Debug::SetSink([&](eng::LogLevel level, std::string_view m) {
    if (level == eng::LogLevel::Warning) warnings.emplace_back(m);
  });
  const auto dejavu = RenderLabel([](eng::Text& t) { t.font = "DejaVuSans"; }, 2);
  EXPECT_TRUE(warnings.empty());
  const auto missing = RenderLabel([](eng::Text& t) { t.font = "NoSuchFace-Bold"; }, 2);
  ASSERT_EQ(warnings.size(), 1u);  // two labels, one warning
  EXPECT_NE(warnings[0].find("NoSuchFace-Bold"), std::string::npos) << warnings[0];
  // Equal in every byte: the missing face is drawn with the same glyphs as DejaVuSans.
  EXPECT_TRUE(missing == dejavu);
  // Drops the expected warning so that the check after the Comfortaa label sees only new ones.
  warnings.clear();
  if (Tavro::Desktop::FontFaces().Find("Comfortaa-Bold").empty()) {
    // GTEST_SKIP returns from the test, and the sink refers to the local vector, so it is removed
    // first.
    eng::Debug::SetSink(nullptr);
    GTEST_SKIP() << "Comfortaa is not installed (scripts/install-deps.sh installs it)";
  }
  const auto comfortaa = RenderLabel([](eng::Text& t) { t.font = "Comfortaa-Bold"; });
  eng::Debug::SetSink(nullptr);
  EXPECT_TRUE(warnings.empty());
  EXPECT_GT(Count(comfortaa, 255, 255, 255), 5000);
  // A silent fallback would give the DejaVuSans picture, so a difference shows that the named face
  // was really used.
  EXPECT_FALSE(comfortaa == RenderLabel([](eng::Text& t) { t.font = "DejaVuSans"; }));
}
