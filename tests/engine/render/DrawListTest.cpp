#include <gtest/gtest.h>

#include "engine/render/MaterialLooks.h"
#include "engine/res/TileLayer.h"
#include "engine/ui/UI.h"
#include "tests/engine/render/RenderFixture.h"

#include <cmath>

using namespace eng;

namespace {
std::vector<std::uint64_t> Order(const DrawList& l) {
  std::vector<std::uint64_t> ids;
  for (const auto& it : l.items) ids.push_back(it.sourceId);
  return ids;
}
}  // namespace

using DrawListOrder = RenderFixture;

TEST_F(DrawListOrder, SortsByOrderThenDepthThenHierarchy) {
  auto* back = Sprite("Back", "chars/block", {0, 0, 0});
  back->sortingOrder = -10;
  auto* parent = Sprite("Parent", "chars/block", {0, 0, 0});
  auto* childA = Sprite("ChildA", "chars/block", {0, 0, 0}, parent->transform());
  auto* childB = Sprite("ChildB", "chars/block", {0, 0, 0}, parent->transform());
  auto* far = Sprite("Far", "chars/block", {0, 0, 5});  // same order, farther away: drawn first
  auto* front = Sprite("Front", "chars/block", {0, 0, 0});
  front->sortingOrder = 10;

  EXPECT_EQ(Order(Build()),
            (std::vector<std::uint64_t>{back->GetInstanceID(), far->GetInstanceID(), parent->GetInstanceID(),
                                        childA->GetInstanceID(), childB->GetInstanceID(), front->GetInstanceID()}));
  // Sibling order is drawing order: moving A last draws it over B.
  childA->transform()->SetAsLastSibling();
  auto ids = Order(Build());
  EXPECT_LT(std::find(ids.begin(), ids.end(), childB->GetInstanceID()),
            std::find(ids.begin(), ids.end(), childA->GetInstanceID()));
}

TEST_F(DrawListOrder, HiddenDisabledOffscreenAndUnknownSpritesDrawNothing) {
  auto* hidden = Sprite("Hidden", "chars/block", {0, 0, 0});
  hidden->gameObject()->SetActive(false);
  auto* parentOff = Sprite("ParentOff", "chars/block", {0, 0, 0});
  Sprite("UnderHidden", "chars/block", {0, 0, 0}, parentOff->transform());
  parentOff->gameObject()->SetActive(false);
  Sprite("Disabled", "chars/block", {0, 0, 0})->SetEnabled(false);
  Sprite("FarRight", "chars/block", {100, 0, 0});
  Sprite("Unknown", "chars/nothing", {0, 0, 0});
  auto* shown = Sprite("Shown", "chars/block", {0, 0, 0});
  EXPECT_EQ(Order(Build()), (std::vector<std::uint64_t>{shown->GetInstanceID()}));
}

TEST_F(DrawListOrder, SpriteGeometryFollowsCameraPivotAndFacing) {
  camera->transform()->SetPosition({2, 1, -10});
  auto* hero = Sprite("Hero", "chars/hero", {3, 1, 0});
  const DrawList& l = Build();
  ASSERT_EQ(l.items.size(), 1u);
  const DrawItem& it = l.items[0];
  // One world unit is 64 design pixels; one unit right of the view centre.
  EXPECT_FLOAT_EQ(it.position.x, 640 + 64);
  EXPECT_FLOAT_EQ(it.position.y, 360);
  EXPECT_FLOAT_EQ(it.size.x, 64);
  EXPECT_FLOAT_EQ(it.size.y, 128);
  EXPECT_FLOAT_EQ(it.pivot.y, 1.0f);
  EXPECT_FALSE(it.flipX);

  // Facing left (negative scale z, as the game turns the player) or turned about y mirrors it.
  hero->transform()->SetLocalScale({1, 1, -1});
  EXPECT_TRUE(Build().items[0].flipX);
  hero->transform()->SetLocalScale({1, 1, 1});
  hero->transform()->SetLocalEulerAngles({0, 180, 0});
  EXPECT_TRUE(Build().items[0].flipX);
  hero->flipX = true;  // a flip on top of a mirrored transform shows it unmirrored
  EXPECT_FALSE(Build().items[0].flipX);
}

TEST_F(DrawListOrder, MaterialColourAlphaGlowAndSkinSwap) {
  auto* s = Sprite("Hero", "chars/hero", {0, 0, 0});
  s->color = {1, 0.5f, 1, 1};
  s->material().SetColor(Material::kBaseColor, {1, 1, 0.5f, 0.25f});
  const DrawList& a = Build();
  ASSERT_EQ(a.items.size(), 1u);
  EXPECT_EQ(a.items[0].color, (Color{1, 0.5f, 0.5f, 0.25f}));
  EXPECT_EQ(a.items[0].texture, "chars");

  s->material().SetTexture(Material::kBaseMap, "chars_skin2");
  EXPECT_EQ(Build().items[0].texture, "chars_skin2");
  s->material().SetTexture(Material::kBaseMap, "no_such_skin");  // a missing skin keeps the authored look
  EXPECT_EQ(Build().items[0].texture, "chars");
}

// The look of a keyword comes from the registry: without an entry a keyword draws nothing more; with
// one, the glow copy follows the registered numbers (at game time 0 the pulse is at its middle and
// the hue cycle at red); registering again replaces the look.
TEST_F(DrawListOrder, KeywordLooksComeFromTheRegistry) {
  MaterialLooks::Clear();
  auto* s = Sprite("Hero", "chars/hero", {0, 0, 0});
  s->color = {1, 1, 1, 0.5f};
  s->material().EnableKeyword("SHINY");
  s->material().EnableKeyword("ZZ_OTHER");
  EXPECT_EQ(Build().items.size(), 1u);

  MaterialLooks::Register("ZZ_OTHER", KeywordLook{});  // a look without a glow
  MaterialLooks::Register("SHINY", KeywordLook{GlowLook{1.5f, 1.0f, 12.0, 1.5, 0.2f, 0.4f}});
  const DrawList& g = Build();
  ASSERT_EQ(g.items.size(), 2u);
  EXPECT_EQ(g.items[1].blend, BlendMode::Additive);
  EXPECT_EQ(g.items[1].sourceId, g.items[0].sourceId);
  EXPECT_FLOAT_EQ(g.items[1].size.x, g.items[0].size.x * 2.0f);  // 1.5 + 1.0 x 0.5
  EXPECT_FLOAT_EQ(g.items[1].size.y, g.items[0].size.y * 2.0f);
  EXPECT_FLOAT_EQ(g.items[1].color.r, 1.0f);
  EXPECT_FLOAT_EQ(g.items[1].color.g, 0.0f);
  EXPECT_FLOAT_EQ(g.items[1].color.a, 0.2f);  // (0.2 + 0.4 x 0.5) x the sprite's 0.5

  MaterialLooks::Register("SHINY", KeywordLook{GlowLook{1.0f, 0.0f, 0.0, 0.0, 1.0f, 0.0f}});
  EXPECT_FLOAT_EQ(Build().items[1].size.x, Build().items[0].size.x);
  s->material().DisableKeyword("SHINY");
  EXPECT_EQ(Build().items.size(), 1u);
  s->material().EnableKeyword("SHINY");
  MaterialLooks::Clear();
  EXPECT_EQ(Build().items.size(), 1u);
}

TEST_F(DrawListOrder, SharedMaterialIsCopiedOnFirstOwnChange) {
  auto shared = std::make_shared<Material>("Enemy");
  auto* a = Sprite("A", "chars/block", {0, 0, 0});
  auto* b = Sprite("B", "chars/block", {1, 0, 0});
  a->sharedMaterial = shared;
  b->sharedMaterial = shared;
  a->material().SetColor(Material::kBaseColor, {1, 1, 1, 0});
  EXPECT_FALSE(shared->HasColor(Material::kBaseColor));
  EXPECT_FLOAT_EQ(b->FinalColor().a, 1.0f);
  EXPECT_FLOAT_EQ(a->FinalColor().a, 0.0f);
}

TEST_F(DrawListOrder, TiledSpritesEmitOnlyVisibleTilesAndSlicedKeepBorders) {
  auto* strip = Sprite("Strip", "chars/block", {0, 0, 0});
  strip->drawMode = SpriteDrawMode::Tiled;
  strip->size = {400, 1};  // far wider than the view: 20 units of it show, plus partial edges
  const DrawList& l = Build();
  EXPECT_GE(l.items.size(), 20u);
  EXPECT_LE(l.items.size(), 22u);
  for (const auto& it : l.items) {
    EXPECT_GT(it.position.x + it.size.x, 0);
    EXPECT_LT(it.position.x, 1280);
  }

  Destroy(strip->gameObject());
  world.Tick();
  auto* panel = Sprite("Panel", "chars/panel", {0, 0, 0});
  panel->drawMode = SpriteDrawMode::Sliced;
  panel->size = {4, 2};
  const DrawList& p = Build();
  ASSERT_EQ(p.items.size(), 9u);
  // Corners keep their 16 page pixels (16 design pixels at 64 px per unit).
  EXPECT_FLOAT_EQ(p.items[0].size.x, 16);
  EXPECT_FLOAT_EQ(p.items[0].size.y, 16);
  EXPECT_FLOAT_EQ(p.items[4].size.x, 4 * 64 - 32);
}

// A background layer whose art ends above the foot of the view fills the rest with its colour, in
// its own place of the order (over what is behind it, under what is in front).
TEST_F(DrawListOrder, FillBelowReachesTheFootOfTheViewInTheSpritesPlace) {
  auto* sky = Sprite("Sky", "chars/block", {0, 3, 0});
  sky->sortingOrder = -100;
  auto* hills = Sprite("Hills", "chars/block", {0, 1, 0});
  hills->drawMode = SpriteDrawMode::Tiled;
  hills->size = {400, 2};  // bottom edge at world y 0: the middle of the view
  hills->sortingOrder = -85;
  hills->fillBelow = Color{0.2f, 0.7f, 0.25f, 1.0f};
  auto* hero = Sprite("Hero", "chars/hero", {3, -2, 0});  // pivot at its feet
  hero->fillBelow = Color{1, 0, 0, 0.5f};
  auto* turned = Sprite("Turned", "chars/hero", {-3, -2, 0});
  turned->fillBelow = Color{1, 0, 0, 1};
  turned->transform()->SetRotation(Quat::Euler(0, 0, 30));
  const DrawList& l = Build();
  std::vector<const DrawItem*> solids;
  for (const auto& it : l.items)
    if (it.kind == DrawKind::Solid) solids.push_back(&it);
  ASSERT_EQ(solids.size(), 2u) << "one fill for the strip, one for the unturned sprite, none for the turned one";
  const DrawItem& ground = *solids[0];
  EXPECT_EQ(ground.sourceId, hills->GetInstanceID());
  EXPECT_FLOAT_EQ(ground.position.x, 0);
  EXPECT_FLOAT_EQ(ground.size.x, 1280);
  EXPECT_NEAR(ground.position.y, 360, 0.01f);
  EXPECT_NEAR(ground.position.y + ground.size.y, 720, 0.01f) << "the fill stops short of the foot of the view";
  EXPECT_FLOAT_EQ(ground.color.g, 0.7f);
  const DrawItem& feet = *solids[1];
  EXPECT_EQ(feet.sourceId, hero->GetInstanceID());
  EXPECT_NEAR(feet.position.x, 640 + 3 * 64 - 32, 0.01f);
  EXPECT_NEAR(feet.size.x, 64, 0.01f);
  EXPECT_NEAR(feet.position.y, 360 + 2 * 64, 0.01f);
  EXPECT_FLOAT_EQ(feet.color.a, 0.5f);
  // Sky, then the strip's fill, then the strip's tiles.
  std::size_t skyAt = 0, fillAt = 0, firstTile = l.items.size();
  for (std::size_t i = 0; i < l.items.size(); ++i) {
    const DrawItem& it = l.items[i];
    if (it.sourceId == sky->GetInstanceID()) skyAt = i;
    if (&it == solids[0]) fillAt = i;
    if (it.sourceId == hills->GetInstanceID() && it.kind == DrawKind::Sprite) firstTile = std::min(firstTile, i);
  }
  EXPECT_LT(skyAt, fillAt);
  EXPECT_LT(fillAt, firstTile);
}

TEST_F(DrawListOrder, TileLayersDrawTheirNonEmptyCellsFromTheTopRowDown) {
  auto sets = std::make_shared<std::vector<TilesetInfo>>();
  TilesetInfo ts;
  ts.firstGid = 1;
  ts.image = "/maps/tiles.png";
  ts.columns = 4;
  ts.tileCount = 8;
  sets->push_back(ts);
  auto* layer = GameObject::Create("Ground")->AddComponent<TileLayer>();
  layer->width = 3;
  layer->height = 2;
  layer->tilesets = sets;
  // Top row: empty, gid 6 flipped horizontally, empty; bottom row: gids 1, 2, 99 (outside the set).
  layer->gids = {0, 6u | 0x80000000u, 0, 1, 2, 99};
  camera->transform()->SetPosition({1.5f, 1, -10});
  const DrawList& l = Build();
  ASSERT_EQ(l.items.size(), 3u);
  const DrawItem* top = nullptr;
  for (const auto& it : l.items)
    if (it.srcX == 32 && it.srcY == 32) top = &it;
  ASSERT_NE(top, nullptr);  // gid 6 is column 1, row 1 of the tileset
  EXPECT_TRUE(top->flipX);
  EXPECT_EQ(top->texture, "file:/maps/tiles.png");
  // Its cell is column 1, one unit up: bottom-left at world (1, 1).
  EXPECT_FLOAT_EQ(top->position.x, 640 + (1 - 1.5f) * 64);
  EXPECT_FLOAT_EQ(top->position.y, 360);
  EXPECT_FLOAT_EQ(top->size.x, 64);
  layer->visible = false;
  EXPECT_TRUE(Build().items.empty());
}

TEST_F(DrawListOrder, MissingTilesetImagesDrawFromTheAtlasPageOfTheSameName) {
  SpriteAtlas full;  // the game's tile page: 64 px cells, margin 1, spacing 4
  full.name = "terrain";
  full.grid = {4, 64, 64, 1, 4};
  full.frames["a"] = {"a", 1, 1, 64, 64, 0.5f, 0.5f, {0, 0, 0, 0}};
  SpriteAtlases::Add(full);
  SpriteAtlas editor = full;  // the same grid at 32 px for the level editor
  editor.name = "terrain_editor";
  editor.grid = {4, 32, 32, 1, 4};
  SpriteAtlases::Add(editor);
  SpriteAtlas other = full;  // an editor page whose full page has another layout
  other.name = "props";
  other.grid = {8, 64, 64, 1, 4};
  SpriteAtlases::Add(other);
  struct Case {
    const char* image;
    int columns;
    std::string texture;
    int srcX, srcW;
  } cases[] = {
      {"/maps/terrain_editor.png", 4, "terrain", 1 + 68, 64},                    // sharp: the full page's cells
      {"/maps/terrain.png", 4, "terrain", 1 + 36, 32},                           // named page, the map's own cells
      {"/maps/props_editor.png", 4, "file:/maps/props_editor.png", 1 + 36, 32},  // grids differ: as written
      {"/maps/unknown.png", 4, "file:/maps/unknown.png", 1 + 36, 32},
  };
  for (const Case& c : cases) {
    auto sets = std::make_shared<std::vector<TilesetInfo>>();
    TilesetInfo ts;
    ts.image = c.image;
    ts.columns = c.columns;
    ts.margin = 1;
    ts.spacing = 4;
    sets->push_back(ts);
    auto* layer = GameObject::Create("Ground")->AddComponent<TileLayer>();
    layer->width = layer->height = 1;
    layer->tilesets = sets;
    layer->gids = {2};
    const DrawList& l = Build();
    ASSERT_EQ(l.items.size(), 1u) << c.image;
    EXPECT_EQ(l.items[0].texture, c.texture) << c.image;
    EXPECT_EQ(l.items[0].srcX, c.srcX) << c.image;
    EXPECT_EQ(l.items[0].srcW, c.srcW) << c.image;
    EXPECT_FLOAT_EQ(l.items[0].size.x, 64) << c.image;  // one world unit whatever the page
    Destroy(layer->gameObject());
    world.Tick();
  }
}

// A tile drawn from the first frame of one of its page's clips plays the clip on the game's clock
// (water and lava surfaces); other tiles stay still.
TEST_F(DrawListOrder, TilesThatStartAClipPlayIt) {
  SpriteAtlas page;
  page.name = "terrain";
  page.grid = {4, 64, 64, 1, 4};
  for (int i = 0; i < 4; ++i) {
    const std::string name = "wave_" + std::to_string(i);
    page.frames[name] = {name, 1 + 68 * i, 1, 64, 64, 0.5f, 0.5f, {0, 0, 0, 0}};
  }
  page.clips["wave"] = {"wave", {"wave_0", "wave_1", "wave_2", "wave_3"}, 6.0f, true};
  SpriteAtlases::Add(page);
  auto sets = std::make_shared<std::vector<TilesetInfo>>();
  TilesetInfo ts;
  ts.image = "/maps/terrain.png";
  ts.columns = 4;
  ts.margin = 1;
  ts.spacing = 4;
  ts.tileWidth = ts.tileHeight = 64;
  sets->push_back(ts);
  auto* layer = GameObject::Create("Water")->AddComponent<TileLayer>();
  layer->width = 2;
  layer->height = 1;
  layer->tilesets = sets;
  layer->gids = {1, 2};  // wave_0 starts the clip; wave_1 is a plain tile
  std::vector<int> shown;
  for (int frame = 0; frame < 60; ++frame) {  // one second at 60 frames: six clip frames
    const DrawList& l = Build();
    ASSERT_EQ(l.items.size(), 2u);
    EXPECT_EQ(l.items[1].srcX, 1 + 68) << "a tile that starts no clip stays still";
    if (shown.empty() || shown.back() != l.items[0].srcX) shown.push_back(l.items[0].srcX);
    world.Tick();
  }
  EXPECT_EQ(shown, (std::vector<int>{1, 69, 137, 205, 1, 69})) << "the clip's frames in turn, looping";
}

// UI images turn and mirror as sprites do: a negative scale mirrors, a z rotation turns about the
// rect's centre (counter-clockwise in the UI's y-up world is counter-clockwise on screen), and the
// pieces of a sliced image follow the whole.
TEST_F(DrawListOrder, UiImagesHonourTheirRotationAndMirroring) {
  struct Case {
    Vec3 scale;
    float degrees;
    bool flipX;
    float rotation;  // clockwise on screen, in (-180, 180]
  } cases[] = {
      {{1, 1, 1}, 0, false, 0},   {{-1, 1, 1}, 0, true, 0},    {{1, 1, 1}, 90, false, -90},
      {{1, -1, 1}, 0, true, 180}, {{-1, 1, 1}, 30, true, -30},
  };
  auto* canvasGo = GameObject::Create("Canvas");
  canvasGo->AddComponent<Canvas>();
  UISystem::Current()->SetScreenSize({1280, 720});
  auto* rt = GameObject::Create("Arrow", canvasGo->transform())->AddComponent<RectTransform>();
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetSizeDelta({100, 60});
  rt->SetAnchoredPosition({400, 300});  // centre at screen (400, 420)
  auto* img = rt->gameObject()->AddComponent<Image>();
  img->sprite = "chars/block";
  for (const Case& c : cases) {
    rt->transform()->SetLocalScale(c.scale);
    rt->transform()->SetLocalEulerAngles({0, 0, c.degrees});
    world.Tick();
    const DrawList& l = Build();
    const DrawItem* it = nullptr;
    for (const auto& item : l.items)
      if (item.sourceId == img->GetInstanceID()) it = &item;
    const std::string what =
        "scale " + std::to_string(c.scale.x) + "," + std::to_string(c.scale.y) + " turn " + std::to_string(c.degrees);
    ASSERT_NE(it, nullptr) << what;
    EXPECT_EQ(it->flipX, c.flipX) << what;
    EXPECT_FALSE(it->flipY) << what;
    EXPECT_NEAR(std::remainder(it->rotation - c.rotation, 360.0f), 0.0f, 0.01f) << what;
    EXPECT_NEAR(it->position.x - (it->pivot.x - 0.5f) * it->size.x, 400.0f, 0.01f) << what;
    EXPECT_NEAR(it->position.y - (it->pivot.y - 0.5f) * it->size.y, 420.0f, 0.01f) << what;
    EXPECT_NEAR(it->size.x, 100.0f, 0.01f) << what;
    EXPECT_NEAR(it->size.y, 60.0f, 0.01f) << what;
  }

  // A mirrored sliced panel: its left-border pieces are drawn on the right, flipped.
  img->type = ImageType::Sliced;
  img->sprite = "chars/panel";
  rt->transform()->SetLocalEulerAngles({0, 0, 0});
  rt->transform()->SetLocalScale({-1, 1, 1});
  world.Tick();
  const DrawList& l = Build();
  int pieces = 0;
  for (const auto& item : l.items) {
    if (item.sourceId != img->GetInstanceID()) continue;
    ++pieces;
    EXPECT_TRUE(item.flipX);
    if (item.srcX == 128 && item.srcW == 16) EXPECT_GT(item.position.x, 400.0f);  // the frame's left column
  }
  EXPECT_EQ(pieces, 9);
}
