// Tiled maps: coordinates, merged solid boxes, objects from prefabs, properties, scene builders.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/res/AssetError.h"
#include "engine/res/Resources.h"
#include "engine/res/TileLayer.h"
#include "engine/res/TiledLevel.h"
#include "engine/res/TiledMapReader.h"
#include "tests/engine/res/ResTestKinds.h"

using namespace eng;
using Testing::Probe;
using Testing::TestBox;

namespace {
// Runs TiledLevel on fixture maps and on small maps written as JSON text, then checks the objects
// that come out or the AssetError thrown. SetUp points the static folders at the fixtures and
// makes a private directory. Tests write maps there, BuildMap turns a map into a GameObject tree,
// and Child and the LevelMap component look up the results. Where a refusal is expected, a failure
// or assertion right after the build catches a map that was accepted, and the catch block compares
// the parts of the error. An exception of another type passes the catch block and fails the test.
class TiledLevelTest : public ::testing::Test {
 protected:
  // Component kinds are registered before a test builds its map, since the Coin prefab carries a
  // Probe and solid layers yield TestBox components. The folders and the hook are set through
  // static calls, so each test sets them itself.
  void SetUp() override {
    Testing::RegisterKinds();
    Resources::SetRoots({RES_FIXTURES "/resources"});
    TiledLevel::SetLevelFolder(RES_FIXTURES "/levels");
    TiledLevel::SetSceneFolder(RES_FIXTURES "/scenes");
    TiledLevel::SetSolidBoxHook(nullptr);
    // Each test runs in its own process and in parallel with the others: files go to a folder
    // of this process alone, never to a shared name in the temporary directory.
    _dir = (std::filesystem::temp_directory_path() / ("tavro-tiled-" + std::to_string(::getpid()))).string();
    // Also succeeds when the folder is already there, for example left by an earlier process that
    // had the same id.
    std::filesystem::create_directories(_dir);
  }
  // The error_code overload reports a failed removal through `ignored` instead of throwing, so
  // cleaning up cannot fail a test that passed.
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(_dir, ignored);
  }
  // Writes a one-object map around `object` (a JSON object text) and returns its file.
  std::string WriteMap(const std::string& object) {
    // The name is fixed, so each call replaces the map of the call before: build one map before
    // writing the next.
    std::string file = _dir + "/one_object.tmj";
    // The text lands between the brackets of `objects` as it is, so it may hold several objects
    // parted by commas, or an entry that is no object at all. The stream is a temporary that
    // closes at the end of this statement, so the file is complete when its path is returned.
    std::ofstream(file) << R"({"orientation": "orthogonal", "infinite": false, "width": 4, "height": 4,
      "tilewidth": 32, "tileheight": 32, "tilesets": [], "layers": [
      {"type": "objectgroup", "name": "Objects", "objects": [)" +
                               object + "]}]}";
    return file;
  }
  // Built with the fixture, so a world exists before SetUp and until after TearDown. The scene
  // test advances it with Tick.
  World _world{WorldSettings{1.0 / 60.0}};
  std::string _dir;
};

// Follows a slash-separated path such as "Deco/Solid" and gives null when nothing is there. One
// test checks for that null, to show that a layer has no Solid child; callers that go straight on
// to GetComponent rely on the path existing.
GameObject* Child(GameObject* go, const std::string& path) {
  Transform* t = go->transform()->Find(path);
  return t ? t->gameObject() : nullptr;
}
}  // namespace

// The fixture map is 6 x 4 tiles of 32 px, and one tile is one world unit. Tiled counts y
// downwards from the top, so x = px / 32 and y = (128 - py) / 32: the start point (48, 96) becomes
// (1.5, 1.0).
TEST_F(TiledLevelTest, MapBuildsLayersObjectsAndCoordinatesWithYUp) {
  GameObject* root = TiledLevel::BuildMap(RES_FIXTURES "/levels/LevelT.tmj");
  auto* map = root->GetComponent<LevelMap>();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->width, 6);
  EXPECT_EQ(map->height, 4);
  // Player point at (48, 96) px on a 128 px high map.
  ASSERT_TRUE(map->hasPlayerStart);
  EXPECT_EQ(map->playerStart, Vec3(1.5f, 1.0f, 0));

  // Rectangle (64, 32) 64 x 32 px: anchored at its centre, size handed to the prefab's Probe.size.
  GameObject* coinA = map->FindByTiledId(3);
  ASSERT_NE(coinA, nullptr);
  EXPECT_EQ(coinA->name, "coinA");
  EXPECT_EQ(coinA->tag, "Coin");
  // The centre is (64 + 32, 32 + 16) = (96, 48) px, hence 96 / 32 = 3.0 and (128 - 48) / 32 = 2.5.
  EXPECT_EQ(coinA->transform()->position(), Vec3(3.0f, 2.5f, 0));
  auto* pa = coinA->GetComponent<Probe>();
  EXPECT_EQ(pa->value, 5);
  // Map properties have to reach the component before its Awake runs; otherwise Awake would see
  // the prefab's value and not the 5 from the map.
  EXPECT_EQ(pa->valueAtAwake, 5);
  EXPECT_EQ(pa->size, Vec2(2, 1));
  EXPECT_NEAR(pa->tint.r, 1.0f, 1e-4);
  EXPECT_NEAR(pa->tint.a, 128 / 255.0f, 1e-3);
  EXPECT_EQ(pa->self.get(), coinA);  // the prefab's own field survives
  GameObject* goal = map->FindByTiledId(2);
  ASSERT_NE(goal, nullptr);
  EXPECT_EQ(goal->transform()->position(), Vec3(5.0f, 3.0f, 0));
  // An object property holds a Tiled id and ends up as a reference to that object's Transform. The
  // list below does the same for each entry and keeps their order.
  EXPECT_EQ(pa->target.get(), goal->transform());
  ASSERT_EQ(pa->list.size(), 2u);
  GameObject* coinB = map->FindByTiledId(4);
  EXPECT_EQ(pa->list[0].get(), coinB->transform());
  EXPECT_EQ(pa->list[1].get(), goal->transform());

  // "class" (newer Tiled) names the prefab as "type" does; object id 0 is no object.
  auto* pb = coinB->GetComponent<Probe>();
  ASSERT_NE(pb, nullptr);
  EXPECT_EQ(pb->label, "from class");
  EXPECT_EQ(pb->target, nullptr);
  EXPECT_EQ(coinB->transform()->position(), Vec3(1.0f, 2.0f, 0));
  // Sparkle is half a unit above coinB's (1.0, 2.0), so a prefab's children move along with the
  // placed root.
  EXPECT_EQ(Child(coinB, "Sparkle")->transform()->position(), Vec3(1.0f, 2.5f, 0));

  auto* deco = Child(root, "Deco")->GetComponent<TileLayer>();
  ASSERT_NE(deco, nullptr);
  // A layer without physics has -1 here and gets no Solid child, as checked below; the Ground
  // layer, in contrast, puts its boxes on layer 3.
  EXPECT_EQ(deco->physicsLayer, -1);
  EXPECT_EQ(deco->parallax, Vec2(0.5f, 0.25f));
  EXPECT_FLOAT_EQ(deco->opacity, 0.5f);
  EXPECT_EQ(deco->GidAt(0, 0), 1u);
  // GidAt returns the stored cell with its top flag bit still set, and kGidMask strips it:
  // 0x80000002 becomes tile 2. Code that looks up a tile has to mask first.
  EXPECT_EQ(deco->GidAt(5, 0), 0x80000002u);
  EXPECT_EQ(deco->GidAt(5, 0) & TileLayer::kGidMask, 2u);
  EXPECT_EQ(Child(root, "Deco/Solid"), nullptr);
  ASSERT_EQ(deco->tilesets->size(), 1u);
  EXPECT_EQ((*deco->tilesets)[0].columns, 2);
  EXPECT_NE((*deco->tilesets)[0].image.find("levels/ground.png"), std::string::npos);
}

TEST_F(TiledLevelTest, SolidTilesMergeIntoFewBoxesOnThePhysicsLayer) {
  GameObject* root = TiledLevel::BuildMap(RES_FIXTURES "/levels/LevelT.tmj");
  GameObject* solid = Child(root, "Ground/Solid");
  ASSERT_NE(solid, nullptr);
  EXPECT_EQ(solid->layer(), 3);
  // Offsets are box centres with y up, while rows count from the top. Rows 1-2 of 4 cover y from 1
  // to 3 and columns 2-3 cover x from 2 to 4, so the centre is (3, 2). The bottom row covers y
  // from 0 to 1 across 6 columns, so its centre is (3, 0.5).
  auto boxes = solid->GetComponents<TestBox>();
  ASSERT_EQ(boxes.size(), 2u);
  // The 2 x 2 block over columns 2-3, rows 1-2; the ground row across the bottom.
  EXPECT_EQ(boxes[0]->offset, Vec2(3.0f, 2.0f));
  EXPECT_EQ(boxes[0]->size, Vec2(2, 2));
  EXPECT_EQ(boxes[1]->offset, Vec2(3.0f, 0.5f));
  EXPECT_EQ(boxes[1]->size, Vec2(6, 1));

  // Rows first, then equal rows stacked: an L shape takes two boxes, a checker one box per tile.
  using tiled::Box;
  // The grid is 2 wide and reads 10 / 10 / 11 from the top. Rows 0 and 1 both have a run of one
  // tile at column 0 and join into {0, 0, 1, 2}; the run in row 2 is two tiles wide, so it starts
  // a box of its own.
  EXPECT_EQ(tiled::MergeSolidTiles({1, 0, 1, 0, 1, 1}, 2, 3), (std::vector<Box>{{0, 0, 1, 2}, {0, 2, 2, 1}}));
  EXPECT_EQ(tiled::MergeSolidTiles({1, 0, 0, 1}, 2, 2).size(), 2u);
  EXPECT_TRUE(tiled::MergeSolidTiles({0, 0, 0, 0}, 2, 2).empty());
}

TEST_F(TiledLevelTest, BadMapsNameTheFileTheObjectIdAndTheField) {
  // `field` must match exactly, while `problem` is only searched for within the message, so a row
  // may leave out the tail, such as the value quoted after "got".
  struct Case {
    const char* object;
    const char* field;
    const char* problem;
  };
  // Each row breaks one thing. A setting of the object itself is named plainly, as `x`; a
  // component's field carries its component, as `Probe.value`; a property that no component has
  // keeps its bare name. A bad prefab name is reported under `class` even when the map spells the
  // key `type`. 1e39 is valid JSON but beyond a float's largest value of about 3.4e38, so the
  // range has to be checked on the wider number.
  const Case cases[] = {
      {R"({"id": 7, "name": "x", "type": "Cion", "x": 0, "y": 0, "point": true})", "class", "no prefab 'Prefabs/Cion'"},
      {R"({"id": 8, "type": "Coin", "x": 0, "y": 0, "point": true,
           "properties": [{"name": "value", "type": "string", "value": "many"}]})",
       "Probe.value", "expected an integer"},
      {R"({"id": 9, "type": "Coin", "x": 0, "y": 0, "point": true,
           "properties": [{"name": "speed", "type": "float", "value": 2}]})",
       "speed", "no component of this object has a field 'speed'"},
      {R"({"id": 10, "type": "Coin", "x": 0, "y": 0, "point": true,
           "properties": [{"name": "target", "type": "object", "value": 99}]})",
       "Probe.target", "no object with id 99"},
      {R"({"id": 11, "type": "Coin", "x": 1e39, "y": 0, "point": true})", "x",
       "expected a finite number of pixels within -32000000..32000000, got 1e+39"},
      {R"({"id": 12, "type": "Coin", "x": 0, "y": 0, "width": 32, "height": -1e39})", "height",
       "expected a finite number of pixels"},
      {R"({"id": 13, "type": "Coin", "x": 0, "y": 0, "rotation": 1e300, "point": true})", "rotation",
       "expected a finite number"},
      {R"({"id": 14, "type": "Coin", "x": 0, "y": 0, "point": true,
           "properties": [{"name": "ratio", "type": "float", "value": 1e39}]})",
       "Probe.ratio", "expected a finite number within -1000000..1000000"},
      // Flags of another kind were read by the JSON library and escaped as its type error.
      {R"({"id": 15, "type": "Coin", "x": 0, "y": 0, "point": 1})", "point", "expected true or false, got 1"},
      {R"({"id": 16, "type": "Coin", "x": 0, "y": 0, "point": true, "visible": "no"})", "visible",
       "expected true or false"},
  };
  for (const Case& c : cases) {
    std::string file = WriteMap(c.object);
    try {
      TiledLevel::BuildMap(file);
      ADD_FAILURE() << "no error for " << c.object;
    } catch (const AssetError& e) {
      EXPECT_EQ(e.file(), file);
      // rfind with position 0 can match only at the start, so this is a starts-with check: the
      // object is identified by its id first.
      EXPECT_EQ(e.object().rfind("id ", 0), 0u) << e.what();
      EXPECT_EQ(e.field(), c.field) << e.what();
      EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
    }
  }
}

// A tile layer draws behind the sprites unless its int property `sortingOrder` says otherwise; a
// property that is not a whole number in range is refused with the layer's name.
TEST_F(TiledLevelTest, ATileLayersSortingOrderComesFromItsProperty) {
  struct Case {
    const char* property;  // the layer's properties, or empty
    int order;             // the sorting order read, or 0 when the map is refused
  };
  // 0 marks a refusal, so no row can use it as an accepted order. The range reaches at least down
  // to -32767 and ends below 40000; the 2.5 row has a property of the wrong type.
  const Case cases[] = {
      {"", TileLayer::kDefaultSortingOrder},
      {R"({"name": "sortingOrder", "type": "int", "value": 20})", 20},
      {R"({"name": "sortingOrder", "type": "int", "value": -32767})", -32767},
      {R"({"name": "sortingOrder", "type": "float", "value": 2.5})", 0},
      {R"({"name": "sortingOrder", "type": "int", "value": 40000})", 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string file = _dir + "/order_" + std::to_string(n++) + ".tmj";
    // Two tiles of data fit the 2 x 1 size, so the property is what decides between acceptance and
    // refusal. Without one, the `properties` array is just empty.
    std::ofstream(file) << R"({"orientation": "orthogonal", "infinite": false, "width": 2, "height": 1,
      "tilewidth": 32, "tileheight": 32, "tilesets": [],
      "layers": [{"type": "tilelayer", "name": "Water", "width": 2, "height": 1, "data": [0, 0],
                  "properties": [)"
                        << c.property << "]}]}";
    try {
      GameObject* root = TiledLevel::BuildMap(file);
      ASSERT_NE(c.order, 0) << c.property << ": accepted";
      auto* layer = Child(root, "Water")->GetComponent<TileLayer>();
      ASSERT_NE(layer, nullptr);
      EXPECT_EQ(layer->sortingOrder, c.order) << c.property;
    } catch (const AssetError& e) {
      EXPECT_EQ(c.order, 0) << c.property << ": refused: " << e.what();
      EXPECT_EQ(e.object(), "tile layer 'Water'");
      // The wrong type and the value out of range are both refused with this same wording.
      EXPECT_NE(std::string(e.what()).find("field 'sortingOrder': expected an int property"), std::string::npos)
          << e.what();
    }
  }
}

TEST_F(TiledLevelTest, NonObjectEntriesAndFlagsOfAnotherKindAreAssetErrors) {
  // A number, a text and an array each stand where the list needs an object.
  for (const char* object : {"5", "\"text\"", "[]"}) {
    const std::string file = WriteMap(object);
    try {
      TiledLevel::BuildMap(file);
      ADD_FAILURE() << "no error for " << object;
    } catch (const AssetError& e) {
      EXPECT_EQ(e.file(), file);
      EXPECT_NE(e.problem().find("expected an object"), std::string::npos) << e.what();
    }
  }
  const std::string file = _dir + "/flags.tmj";
  // The text "no" must be reported against its own field and not be taken for either flag value.
  std::ofstream(file) << R"({"orientation": "orthogonal", "infinite": "no", "width": 4, "height": 4,
    "tilewidth": 32, "tileheight": 32, "layers": []})";
  try {
    TiledLevel::BuildMap(file);
    ADD_FAILURE() << "no error for a text as the infinite flag";
  } catch (const AssetError& e) {
    EXPECT_EQ(e.field(), "infinite") << e.what();
  }
}

TEST_F(TiledLevelTest, ATileLayerOfTheWrongLengthAndAMapWithoutLayersAreReported) {
  const std::string dir = _dir;
  // 1. A tile layer whose data is short: the error names the tile layer, not an object.
  const std::string shortLayer = dir + "/short_layer.tmj";
  std::ofstream(shortLayer) << R"({"orientation": "orthogonal", "infinite": false, "width": 4, "height": 4,
    "tilewidth": 32, "tileheight": 32, "tilesets": [],
    "layers": [{"type": "tilelayer", "name": "Decor", "width": 4, "height": 4, "data": [0, 0, 0]}]})";
  try {
    TiledLevel::BuildMap(shortLayer);
    ADD_FAILURE() << "a tile layer of 3 tiles in a 4 x 4 map was accepted";
  } catch (const AssetError& e) {
    EXPECT_EQ(e.object(), "tile layer 'Decor'");
    // Searching the whole text also pins its layout: object, field and problem follow one another,
    // parted by colons. A 4 x 4 layer needs 16 tiles.
    EXPECT_NE(std::string(e.what()).find(": tile layer 'Decor': field 'data': expected 16 tiles, got 3"),
              std::string::npos)
        << e.what();
  }
  // 2. A map with no layers builds, with a warning that names the file.
  const std::string empty = dir + "/no_layers.tmj";
  std::ofstream(empty) << R"({"orientation": "orthogonal", "infinite": false, "width": 4, "height": 4,
    "tilewidth": 32, "tileheight": 32, "tilesets": [], "layers": []})";
  std::vector<std::string> warnings;
  // Keeps warnings only. Each line is copied into a string, because a view need not outlive the
  // call that passes it.
  Debug::SetSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Warning) warnings.emplace_back(line);
  });
  TiledLevel::BuildMap(empty);
  // The sink refers to the local `warnings`, so it is taken off before the assertion below can
  // leave the function.
  Debug::SetSink(nullptr);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(empty + ": the map has no layers"), std::string::npos) << warnings[0];
}

TEST_F(TiledLevelTest, AnObjectMissingASettingItNeedsFailsTheMapAtLoad) {
  // 1. The probe needs its target and the map leaves it out: the map fails, naming object and field.
  const std::string bad = WriteMap(R"({"id": 5, "name": "lonely", "type": "Coin", "x": 0, "y": 0, "point": true,
      "properties": [{"name": "needsTarget", "type": "bool", "value": true}]})");
  try {
    TiledLevel::BuildMap(bad);
    ADD_FAILURE() << "a probe without the target it needs was built";
  } catch (const AssetError& e) {
    EXPECT_EQ(e.object(), "id 5 'lonely'");
    EXPECT_EQ(e.field(), "Probe.target");
    EXPECT_NE(e.problem().find("not set"), std::string::npos) << e.what();
  }
  // 2. With the target wired to another object of the map, it loads.
  const std::string good = WriteMap(R"({"id": 5, "name": "wired", "type": "Coin", "x": 0, "y": 0, "point": true,
      "properties": [{"name": "needsTarget", "type": "bool", "value": true},
                     {"name": "target", "type": "object", "value": 6}]},
      {"id": 6, "name": "mark", "x": 32, "y": 0, "point": true})");
  // Object 5 refers to object 6, which comes later in the file, so the link has to wait until
  // object 6 exists. Object 6 names no prefab, which shows that a plain point can be a target too.
  GameObject* root = TiledLevel::BuildMap(good);
  ASSERT_NE(root, nullptr);
}

TEST_F(TiledLevelTest, SceneBuildersLoadLevelsMapFilesAndSceneFiles) {
  // Registration makes names from both folders known: LevelT comes from a map, Menu from a scene
  // file.
  TiledLevel::RegisterSceneBuilders();
  EXPECT_TRUE(SceneManager::IsKnown("LevelT"));
  EXPECT_TRUE(SceneManager::IsKnown("Menu"));
  SceneManager::LoadScene("LevelT");
  // The new scene is checked only after a Tick, here and after each later load.
  _world.Tick();
  ASSERT_EQ(SceneManager::GetActiveScene()->name(), "LevelT");
  EXPECT_NE(FindObjectOfType<LevelMap>(), nullptr);
  // These are the probes of coinA and coinB.
  EXPECT_EQ(FindObjectsOfType<Probe>().size(), 2u);

  SceneManager::LoadScene("Menu");
  _world.Tick();
  // Loading the next scene has to take the objects of the previous map down with it.
  EXPECT_EQ(FindObjectOfType<LevelMap>(), nullptr);
  auto* logic = FindObjectOfType<Probe>();
  ASSERT_NE(logic, nullptr);
  EXPECT_EQ(logic->self.get(), GameObject::Find("Canvas/Title"));

  // The tileset file is copied next to the map, so the copy can find it in its own folder.
  std::filesystem::copy_file(RES_FIXTURES "/levels/LevelT.tmj", _dir + "/Custom.tmj",
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(RES_FIXTURES "/levels/ground.tsj", _dir + "/ground.tsj",
                             std::filesystem::copy_options::overwrite_existing);
  // The scene is named after the file without its extension, and the map need not lie in the level
  // folder. A missing file gives an empty name, not an exception.
  EXPECT_EQ(TiledLevel::LoadMapAsLevel(_dir + "/Custom.tmj"), "Custom");
  _world.Tick();
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Custom");
  EXPECT_NE(FindObjectOfType<LevelMap>(), nullptr);
  EXPECT_EQ(TiledLevel::LoadMapAsLevel("/no/such/map.tmj"), "");
}

TEST_F(TiledLevelTest, MapsPastTheLimitsAreRefusedBeforeAnythingIsBuilt) {
  // Returns the path, so a table row can write its file and record where it is in one expression.
  auto write = [this](const std::string& name, const std::string& text) {
    std::string file = _dir + "/" + name;
    std::ofstream(file) << text;
    return file;
  };
  // Ends after a comma, so each case goes on with its own size and layers.
  const std::string head = R"({"orientation": "orthogonal", "tilewidth": 32, "tileheight": 32, "tilesets": [], )";
  std::string million = head + R"("width": 4, "height": 4, "layers": [{"type": "objectgroup", "objects": [)";
  // A million entries are 100 times the limit of 10000. They are empty objects, yet the error
  // expected is the count and not something a single entry lacks.
  for (int i = 0; i < 1000000; ++i) million += i ? ",{}" : "{}";
  million += "]}]}";
  std::string layers = head + R"("width": 4, "height": 4, "layers": [)";
  // kMaxLayers + 1 is 65, the smallest number past the limit of 64.
  for (int i = 0; i < TiledLevel::kMaxLayers + 1; ++i) layers += std::string(i ? "," : "") + R"({"type": "group"})";
  layers += "]}";
  std::string deep = head + R"("width": 4, "height": 4, "layers": [)";
  // Opens 100000 groups and closes none, so the text as a whole is not valid JSON. The depth limit
  // has to stop the reading long before its end, or a different error would come out.
  for (int i = 0; i < 100000; ++i) deep += R"({"type": "group", "layers": [)";
  struct Case {
    std::string file;
    const char* field;
    const char* problem;
  };
  // The sizes trip different limits: 100000 x 1 is few enough tiles but too long a side, while
  // 2000 x 2000 has permitted sides but 4000000 tiles, over 1048576. The bigLayer row keeps the
  // map at 4 x 4 and puts 5000 x 5000 on the layer, so a layer's own size must be checked as well.
  const Case cases[] = {
      {write("million.tmj", million), "objects", "more than 10000 objects in the map"},
      {write("layers.tmj", layers), "layers", "more than 64 layers"},
      {write("wide.tmj", head + R"("width": 100000, "height": 1, "layers": []})"), "width",
       "at most 10000 tiles a side and 1048576 tiles a layer"},
      {write("big.tmj", head + R"("width": 2000, "height": 2000, "layers": []})"), "width", "1048576 tiles a layer"},
      {write("bigLayer.tmj", head + R"("width": 4, "height": 4, "layers": [{"type": "tilelayer", "name": "T",
          "width": 5000, "height": 5000, "data": "", "encoding": "base64", "compression": "zlib"}]})"),
       "width", "1048576 tiles a layer"},
      {write("deep.tmj", deep), "", "nested deeper than 128 levels"},
  };
  for (const Case& c : cases) {
    try {
      TiledLevel::BuildMap(c.file);
      ADD_FAILURE() << "no error for " << c.file;
    } catch (const AssetError& e) {
      EXPECT_EQ(e.field(), c.field) << e.what();
      EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
    }
  }
  // Nothing of a refused map is left behind (the root is named after the file).
  for (const char* root : {"million", "layers", "wide", "big", "bigLayer", "deep"})
    EXPECT_EQ(GameObject::Find(root), nullptr) << root;
}
