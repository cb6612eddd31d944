/*
 * Checks that sprite atlas indexes load from JSON on disk and that broken ones are refused with a
 * useful message. Write puts each JSON text into a temporary file, and SpriteAtlas::Load reads it
 * back by path. The first test also passes the loaded atlas through the SpriteAtlases registry,
 * which it empties before and after.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/SpriteAtlas.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {
fs::path Write(const std::string& name, const std::string& text) {
  fs::path dir = fs::temp_directory_path() / ("tavro_atlas_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path p = dir / name;
  // The temporary stream closes at the end of this statement, so the text is written out before
  // the caller loads the file.
  std::ofstream(p) << text;
  return p;
}
}  // namespace

TEST(SpriteAtlas, LoadsFramesPivotsSlicesAndClipsAndResolvesReferences) {
  fs::path p = Write("tiles.json", R"({"image": "tiles.png", "size": [128, 64], "pixelsPerUnit": 64,
    "frames": {"ground": {"x": 0, "y": 0, "w": 64, "h": 64, "pivot": [0.5, 1]},
               "panel": {"frame": {"x": 64, "y": 0, "w": 64, "h": 64}, "slice": [8, 8, 8, 8]}},
    "clips": {"idle": {"frames": ["ground", "panel"], "fps": 8}}})");
  SpriteAtlases::Clear();
  SpriteAtlases::Add(SpriteAtlas::Load(p.string()));
  const SpriteAtlas* a = SpriteAtlases::Find("tiles");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->imagePath, (p.parent_path() / "tiles.png").string());
  EXPECT_FLOAT_EQ(a->Find("ground")->pivotY, 1.0f);
  EXPECT_TRUE(a->Find("panel")->sliced());
  EXPECT_EQ(a->clips.at("idle").frames.size(), 2u);
  // A reference may be atlas/frame or a bare frame name; a wrong name in either half fails to
  // resolve.
  EXPECT_TRUE(SpriteAtlases::Resolve("tiles/ground"));
  EXPECT_TRUE(SpriteAtlases::Resolve("panel"));
  EXPECT_FALSE(SpriteAtlases::Resolve("tiles/nothing"));
  EXPECT_FALSE(SpriteAtlases::Resolve("other/ground"));
  SpriteAtlases::Clear();
}

TEST(SpriteAtlas, MalformedIndexesNameFileAndKey) {
  struct Case {
    const char* text;
    const char* key;
  };
  // A missing value is reported by its full path, such as frames.f.w, while a bad rectangle names
  // its frame: x 8 plus w 16 ends at 24, past the page width of 16.
  const Case cases[] = {
      {R"({"frames": {}})", "image"},
      {R"({"image": "a.png"})", "frames"},
      {R"({"image": "a.png", "frames": {"f": {"x": 0, "y": 0, "w": 0, "h": 4}}})", "frames.f"},
      {R"({"image": "a.png", "frames": {"f": {"x": 0, "y": 0, "h": 4}}})", "frames.f.w"},
      {R"({"image": "a.png", "size": [16, 16], "frames": {"f": {"x": 8, "y": 0, "w": 16, "h": 4}}})", "frames.f"},
      {R"({"image": "a.png", "frames": {"f": {"x": 0, "y": 0, "w": 4, "h": 4}}, "clips": {"c": {"frames": ["g"]}}})",
       "clips.c"},
      {R"({"image": "a.png", "frames": [)", "not valid JSON"},
  };
  for (const Case& c : cases) {
    fs::path p = Write("bad.json", c.text);
    try {
      SpriteAtlas::Load(p.string());
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const AtlasError& e) {
      std::string msg = e.what();
      EXPECT_NE(msg.find(p.string()), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.key), std::string::npos) << msg;
    }
  }
}
