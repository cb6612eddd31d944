/*
 * Rects are placed through anchors, pivot, size and position, and the results are checked in
 * screen pixels, in the draw list and as fill polygons. A world at the design size of 1920 x 1080
 * gives a canvas scale of 1, so canvas units equal pixels until a test changes the screen size.
 * Layout is read straight after the setters, without a tick, so a change to a parent must already
 * show in its children. World rects have y up, while the draw list has y down from the top-left
 * corner.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/ui/UITestSupport.h"

namespace {

using eng::Rect;
using eng::Vec2;

// Compares each field with a small tolerance, because anchor fractions such as 1/3 are not exact
// in floating point.
void ExpectRect(const Rect& got, const Rect& want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.width, want.width, 1e-3f);
  EXPECT_NEAR(got.height, want.height, 1e-3f);
}

class RectLayout : public ::testing::Test {
 protected:
  // Comes first because the two members below need a world when they are initialised.
  eng::World world{eng::WorldSettings{1.0 / 60.0}};
  eng::UISystem* ui = world.GetOrAddSystem<eng::UISystem>();
  eng::Canvas* canvas = Testing::MakeCanvas("Canvas");
};

struct LayoutCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
  Rect expected;  // world rect, screen pixels with y up (the canvas is 1920 x 1080 at scale 1)
};

// Size is the anchor span times the parent size plus sizeDelta. The pivot point lies at the anchor
// plus anchoredPosition. For the upper-right case that is (1910, 1070), and with the pivot at (1,
// 1) the 100 x 50 rect starts at (1810, 1020).
TEST_F(RectLayout, AnchorsPivotAndSizePlaceTheRectInTheParent) {
  const LayoutCase cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {860, 490, 200, 100}},
      {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {10, 20, 100, 50}},
      {"upper-right corner, pivot at the corner", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -10}, {1810, 1020, 100, 50}},
      {"pivot shifts the rect, not the anchor",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 1},
       {100, 50},
       {0, 0},
       {960, 490, 100, 50}},
      {"stretch both ways with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}, {10, 10, 1900, 1060}},
      {"stretch across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 120}, {0, 0}, {0, 960, 1920, 120}},
      {"anchor box in the middle third", {1.0f / 3, 0}, {2.0f / 3, 1}, {0, 0}, {0, 0}, {0, 0}, {640, 0, 640, 1080}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* go = eng::GameObject::Create(c.name, canvas->transform());
    auto* rt = go->AddComponent<eng::RectTransform>();
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.sizeDelta);
    rt->SetAnchoredPosition(c.anchoredPosition);
    ExpectRect(rt->WorldRect(), c.expected);
    // The position is kept relative to the anchors and reads back as it was set, whatever world
    // rect came out.
    EXPECT_NEAR(rt->anchoredPosition().x, c.anchoredPosition.x, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition().y, c.anchoredPosition.y, 1e-3f);
  }
}

// With full stretch the corners are (0 + 10, 0 + 20) and (1920 - 30, 1080 - 40), which gives 1880
// x 1020. sizeDelta is offsetMax minus offsetMin, so x is -30 - 10 = -40.
TEST_F(RectLayout, OffsetsAreTheCornersRelativeToTheAnchorBox) {
  auto* rt = eng::GameObject::Create("Panel", canvas->transform())->AddComponent<eng::RectTransform>();
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetOffsetMin({10, 20});
  rt->SetOffsetMax({-30, -40});
  ExpectRect(rt->WorldRect(), {10, 20, 1880, 1020});
  EXPECT_NEAR(rt->offsetMin().x, 10, 1e-3f);
  EXPECT_NEAR(rt->offsetMax().y, -40, 1e-3f);
  EXPECT_NEAR(rt->sizeDelta().x, -40, 1e-3f);
}

TEST_F(RectLayout, ResizingAParentKeepsChildrenAtTheirAnchors) {
  auto* panel = Testing::MakeRect("Panel", canvas->transform(), 100, 100, 400, 300);
  auto* close = eng::GameObject::Create("Close", panel->transform())->AddComponent<eng::RectTransform>();
  close->SetAnchors({1, 1}, {1, 1});
  close->SetPivot({1, 1});
  close->SetSizeDelta({40, 40});
  close->SetAnchoredPosition({-5, -5});
  auto* body = eng::GameObject::Create("Body", panel->transform())->AddComponent<eng::RectTransform>();
  body->Stretch();

  // The panel now spans 100 to 900 and 100 to 700. The close button's pivot is 5 inside the
  // upper-right corner, at (895, 695), and its size of 40 puts its origin at (855, 655).
  panel->SetSizeDelta({800, 600});
  ExpectRect(close->WorldRect(), {855, 655, 40, 40});
  ExpectRect(body->WorldRect(), {100, 100, 800, 600});
  panel->SetPivot({0.5f, 0.5f});  // keeps the panel's anchoredPosition: the rect moves, children follow
  // The pivot stays at (100, 100) and is now the middle of the 800 x 600 panel, so the origin is
  // (100 - 400, 100 - 300).
  ExpectRect(body->WorldRect(), {-300, -200, 800, 600});
  ExpectRect(close->WorldRect(), {455, 355, 40, 40});
}

TEST_F(RectLayout, TransformScaleAndMovesComposeWithTheLayout) {
  auto* panel = Testing::MakeRect("Panel", canvas->transform(), 100, 100, 400, 200);
  auto* child = Testing::MakeRect("Child", panel->transform(), 10, 10, 50, 50);
  panel->transform()->SetLocalScale({2, 2, 1});  // scaled about the panel's pivot (its lower-left corner)
  // The child's offset and its size are both doubled: 100 + 10 * 2 = 120 and 50 * 2 = 100.
  ExpectRect(child->WorldRect(), {120, 120, 100, 100});
  // Moving the transform (as a tween does) is the same as moving the anchored position.
  panel->transform()->SetLocalPosition(panel->transform()->localPosition() + eng::Vec3{50, 0, 0});
  EXPECT_NEAR(panel->anchoredPosition().x, 150, 1e-3f);
  // After the move the child starts at x = 170, so 175 is inside and 165 is outside, though 165
  // was inside before.
  EXPECT_TRUE(child->ContainsWorldPoint({175, 125}));
  EXPECT_FALSE(child->ContainsWorldPoint({165, 125}));
}

struct ScalerCase {
  const char* name;
  Vec2 screen;
  float match;
  float scale;
};

// The scale is the width ratio to the power 1 - match times the height ratio to the power match. A
// screen of double width has ratios 2 and 1, so a half match gives the square root of 2, not the
// plain average 1.5.
TEST_F(RectLayout, CanvasScalerMatchesWidthOrHeightInLogSpace) {
  const ScalerCase cases[] = {
      {"design size", {1920, 1080}, 0, 1},
      {"half size, any match", {960, 540}, 0.7f, 0.5f},
      {"ultra-wide, match width", {2560, 1080}, 0, 2560.0f / 1920.0f},
      {"ultra-wide, match height", {2560, 1080}, 1, 1},
      {"portrait, match width", {1080, 1920}, 0, 0.5625f},
      {"portrait, match height", {1080, 1920}, 1, 1920.0f / 1080.0f},
      {"double width, half match", {3840, 1080}, 0.5f, std::sqrt(2.0f)},
      {"4:3 tablet, match height", {2048, 1536}, 1, 1536.0f / 1080.0f},
  };
  auto* scaler = canvas->gameObject()->GetComponent<eng::CanvasScaler>();
  auto* root = eng::RectTransform::Of(canvas->gameObject());
  auto* corner = eng::GameObject::Create("Corner", canvas->transform())->AddComponent<eng::RectTransform>();
  // Pinned to the far corner, this rect would miss the screen corner if the canvas size and the
  // scale did not agree.
  corner->SetAnchors({1, 1}, {1, 1});
  corner->SetPivot({1, 1});
  corner->SetSizeDelta({100, 100});
  for (const ScalerCase& c : cases) {
    SCOPED_TRACE(c.name);
    scaler->matchWidthOrHeight = c.match;
    ui->SetScreenSize(c.screen);
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    // The canvas covers the screen: its size in canvas units is the screen over the scale.
    EXPECT_NEAR(root->size().x, c.screen.x / c.scale, 1e-2f);
    // For the ultra-wide screen matched by width, the scale is 4/3 and the canvas is 1080 / (4/3)
    // = 810 units high.
    EXPECT_NEAR(root->size().y, c.screen.y / c.scale, 1e-2f);
    // A rect pinned to the upper-right corner ends at the screen's corner, sized by the scale.
    Rect r = corner->WorldRect();
    EXPECT_NEAR(r.x + r.width, c.screen.x, 1e-2f);
    EXPECT_NEAR(r.y + r.height, c.screen.y, 1e-2f);
    EXPECT_NEAR(r.width, 100 * c.scale, 1e-2f);
  }
}

TEST_F(RectLayout, DrawListGivesScreenPixelsTopLeftInDrawingOrder) {
  ui->SetScreenSize({960, 540});  // scale 0.5
  auto* back = Testing::MakeRect("Back", canvas->transform(), 0, 0, 400, 200);
  auto* img = back->gameObject()->AddComponent<eng::Image>();
  img->sprite = "UI/panel";
  img->color = {1, 0, 0, 1};
  auto* group = back->gameObject()->AddComponent<eng::CanvasGroup>();
  // A group's alpha multiplies that of everything below it, so both the image and its child label
  // come out at 0.5.
  group->alpha = 0.5f;
  auto* label = Testing::MakeRect("Label", back->transform(), 0, 0, 400, 200)->gameObject()->AddComponent<eng::Text>();
  // The markup splits into three runs: the coloured 12, the space, and the sprite.
  label->text = "<color=#00FF00>12</color> <sprite=1>";
  auto* hidden = Testing::MakeRect("Hidden", canvas->transform(), 0, 0, 10, 10);
  hidden->gameObject()->AddComponent<eng::Image>();
  hidden->gameObject()->SetActive(false);

  auto items = ui->BuildDrawList();
  // The hidden image is left out, and the parent comes before its child. The size is asserted
  // because the items are indexed below.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].kind, eng::UIDrawItem::Kind::Image);
  EXPECT_EQ(items[0].sprite, "UI/panel");
  // At scale 0.5 the rect is 200 x 100. It touches the bottom of the screen, so its top is at 540
  // - 100 = 440 with y down.
  ExpectRect(items[0].bounds, {0, 440, 200, 100});  // lower-left of a 540 px high screen
  EXPECT_NEAR(items[0].corners[0].y, 440, 1e-3f);   // top-left corner first
  EXPECT_NEAR(items[0].color.a, 0.5f, 1e-5f);
  EXPECT_EQ(items[1].kind, eng::UIDrawItem::Kind::Text);
  EXPECT_NEAR(items[1].scale, 0.5f, 1e-5f);
  EXPECT_NEAR(items[1].color.a, 0.5f, 1e-5f);
  ASSERT_EQ(items[1].runs.size(), 3u);
  EXPECT_EQ(items[1].runs[2].kind, eng::TextRun::Kind::Sprite);
}

TEST_F(RectLayout, RadialAndLinearFillsCoverTheRightPart) {
  // Needs no GameObject, as the polygon comes from the image's own fill fields, in fractions of
  // its rect from 0 to 1.
  eng::Image img;
  img.type = eng::ImageType::Filled;
  img.fillAmount = 0.25f;
  img.fillMethod = eng::FillMethod::Horizontal;
  // Origin 1 fills from the right, so a quarter covers x from 0.75 to 1.
  img.fillOrigin = 1;
  auto poly = img.FillPolygon();
  ASSERT_EQ(poly.size(), 4u);
  EXPECT_NEAR(poly[0].x, 0.75f, 1e-5f);
  img.fillMethod = eng::FillMethod::Radial360;
  img.fillOrigin = 2;  // from the top, clockwise: a quarter covers the upper-right quadrant
  poly = img.FillPolygon();
  float area = 0;
  // Shoelace formula: the sum is twice the signed area, hence the factor 0.5 below. The modulo
  // joins the last point to the first.
  for (std::size_t i = 0; i < poly.size(); ++i) {
    Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    area += a.x * b.y - b.x * a.y;
  }
  EXPECT_NEAR(area * 0.5f, 0.25f, 1e-4f);  // positive: counter-clockwise
  // The area alone would also fit another quadrant; this rules out the left half.
  for (Vec2 p : poly) EXPECT_GE(p.x, 0.5f - 1e-5f);
  img.fillAmount = 0;
  // Nothing to fill gives no points at all, not a polygon of zero area.
  EXPECT_TRUE(img.FillPolygon().empty());
}

}  // namespace
