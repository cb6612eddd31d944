// The render test map: a Tiled map whose classes are the gallery's sprite-only prefabs shows every
// tile, item, enemy and effect kind; writes <build>/screenshots/testmap.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "app/sdl/Gallery.h"
#include "app/sdl/Screenshot.h"
#include "engine/anim/AnimatorAssets.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderKinds.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/res/Resources.h"
#include "engine/res/TiledLevel.h"

namespace fs = std::filesystem;

TEST(TestMap, ShowsEveryTileItemEnemyAndEffectKind) {
  eng::SpriteAtlases::Clear();
  ASSERT_GT(eng::SpriteAtlases::LoadDefault(), 0) << "build the assets_art target first";
  eng::RegisterRenderKinds();
  eng::RegisterAnimatorAssets();
  eng::World world{eng::WorldSettings{1.0 / 60.0}};
  eng::GameObject* root = Tavro::Desktop::BuildTestMap();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(eng::TiledLevel::PrefabFolder(), "Prefabs");  // the game's folder is back
  for (int i = 0; i < 10; ++i) world.Tick();

  // Every prefab of the gallery folder is placed by the map at least once.
  const std::string mapFile = eng::Resources::FindFile(Tavro::Desktop::kTestMapResource, {".tmj"});
  std::ifstream in(mapFile);
  nlohmann::json map = nlohmann::json::parse(in);
  std::set<std::string> placed;
  for (const auto& layer : map["layers"])
    if (layer["type"] == "objectgroup")
      for (const auto& o : layer["objects"]) placed.insert(o["type"].get<std::string>());
  for (const auto& entry : fs::directory_iterator(fs::path(mapFile).parent_path())) {
    if (entry.path().extension() != ".json") continue;
    EXPECT_TRUE(placed.count(entry.path().stem().string())) << entry.path().filename() << " is not on the map";
  }

  // Every sprite the prefabs name exists in the art.
  std::vector<eng::SpriteRenderer*> sprites;
  for (eng::Transform* t : root->transform()->Find("Objects")->children())
    for (auto* s : t->gameObject()->GetComponentsInChildren<eng::SpriteRenderer>()) sprites.push_back(s);
  EXPECT_GT(sprites.size(), 50u);
  for (auto* s : sprites) EXPECT_TRUE(s->ShownFrame()) << s->gameObject()->Path() << ": no frame '" << s->sprite << "'";

  auto* rs = world.GetOrAddSystem<eng::RenderSystem>();
  rs->Build();
  const eng::DrawList& list = rs->drawList();
  std::set<std::string> textures;
  std::set<std::pair<int, int>> tileCells;
  int additive = 0;
  for (const eng::DrawItem& it : list.items) {
    textures.insert(it.texture);
    if (it.texture == "tiles") tileCells.insert({it.srcX, it.srcY});
    additive += it.blend == eng::BlendMode::Additive;
  }
  // The map's "tiles_editor.png" tileset is drawn from the full-resolution tile page.
  const eng::SpriteAtlas* tiles = eng::SpriteAtlases::Find("tiles");
  ASSERT_NE(tiles, nullptr);
  // A cell that starts a clip (the water and lava surfaces) shows the clip's frame of the moment:
  // any of its frames drawn stands for the first one too.
  for (const auto& [name, clip] : tiles->clips)
    for (const std::string& frame : clip.frames)
      if (const eng::SpriteFrame* f = tiles->Find(frame); f && tileCells.count({f->x, f->y}))
        if (const eng::SpriteFrame* first = tiles->Find(clip.frames.front())) tileCells.insert({first->x, first->y});
  EXPECT_EQ(tileCells.size(), tiles->frames.size());  // every tile kind, each from its own cell
  for (const char* atlas : {"items", "enemies", "props", "hero_small_0", "hero_tall_0", "hero_small_5", "bg_overworld"})
    EXPECT_TRUE(textures.count(atlas)) << atlas << " draws nothing";
  EXPECT_GT(additive, 0);  // the glowing player and additive effects

  int effects = 0;
  for (eng::Transform* child : root->transform()->Find("Objects")->children())
    if (auto* ps = child->gameObject()->GetComponent<eng::ParticleSystem>()) {
      EXPECT_GT(ps->particleCount(), 0u) << child->gameObject()->name << " shows nothing";
      ++effects;
    }
  EXPECT_EQ(effects, 13);

  std::vector<unsigned char> rgb;
  ASSERT_TRUE(Tavro::Desktop::RenderToPixels(list, 1280, 720, rgb));
  fs::path out = fs::path(TAVRO_BINARY_DIR) / "screenshots" / "testmap.png";
  fs::create_directories(out.parent_path());
  ASSERT_TRUE(Tavro::Desktop::WritePng(out.string(), 1280, 720, rgb));
}
