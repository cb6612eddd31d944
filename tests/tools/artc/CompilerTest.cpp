/*
 * Runs the art compiler from a manifest on disk to finished atlases, and checks the result both in
 * memory and as written files. A fixture writes one small drawing, a palette file and a manifest
 * into a temporary folder; the tests load that manifest and pass it on to be built or compiled.
 * The failure test overwrites the drawing and expects an error that names it. The last test leaves
 * the fixture aside and loads the manifests in the source tree, so it depends on the real art
 * folder.
 */
#include "ArtError.h"
#include "AtlasCompiler.h"
#include "Manifest.h"
#include "tests/tools/artc/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace artc;

namespace {

// Two frames: a red square with a transparent margin (trimmed) and a blue bar, both in the
// role colours of a small palette file.
constexpr const char* kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32" viewBox="0 0 64 32">
  <g id="square"><rect x="8" y="8" width="16" height="16" fill="#ff0000"/></g>
  <g id="bar"><rect x="32" y="0" width="32" height="8" fill="#0000ff"/></g>
</svg>)";

// Red is the one role in the base. The plain palette overrides nothing, the green one turns red
// into #00ff00, and the bar's blue belongs to no role, so it must survive both.
constexpr const char* kPalettes = R"({ "base": { "body": "#ff0000" },
  "palettes": [ { "name": "plain", "colors": {} }, { "name": "green", "id": 3, "title": "Green", "colors": { "body": "#00ff00" } } ] })";

// Boxes and slices are in drawing units and the scale of 2 turns them into pixels: the square's
// 32-unit box becomes 64 px and the bar's slice [4, 2, 4, 2] becomes a border of 8, 4, 8, 4.
constexpr const char* kManifest = R"({
  "atlas": "test", "sources": { "art": "art.svg" }, "palettes": "palettes.json", "scale": 2,
  "variants": [ { "atlas": "test_plain", "palette": "plain" }, { "atlas": "test_green", "palette": "green" } ],
  "frames": [
    { "name": "square", "layer": "square", "box": [0, 0, 32, 32], "trim": true, "pivot": "bottom" },
    { "name": "bar", "layer": "bar", "box": [32, 0, 32, 8], "pivot": "center", "slice": [4, 2, 4, 2] } ],
  "clips": [ { "name": "blink", "frames": ["square", "bar", "square"], "fps": 5, "loop": false } ] })";

// The drawing and the palettes sit beside the manifest because it names them by bare file name.
struct Fixture {
  TempDir dir;
  std::string manifest;
  Fixture() {
    dir.Write("art.svg", kSvg);
    dir.Write("palettes.json", kPalettes);
    manifest = dir.Write("test.atlas.json", kManifest);
  }
};

// Samples the middle of the frame's place on the page, away from its edges. An unknown name fails
// the test but still returns a default pixel, so the caller's comparison runs on.
Pixel CentreOf(const CompiledAtlas& a, const std::string& frame) {
  for (const PlacedFrame& f : a.frames) {
    if (f.name == frame) return a.page.At(f.rect.x + f.rect.w / 2, f.rect.y + f.rect.h / 2);
  }
  ADD_FAILURE() << "no frame " << frame;
  return {};
}

}  // namespace

TEST(AtlasCompiler, TrimsPacksAndIndexesEveryFrameOfEveryVariant) {
  Fixture fx;
  const Manifest m = LoadManifest(fx.manifest);
  const auto atlases = BuildAtlases(m);
  ASSERT_EQ(atlases.size(), 2u);
  const CompiledAtlas& plain = atlases[0];
  EXPECT_DOUBLE_EQ(plain.pixelsPerUnit, 64);

  // The square's 16 units at scale 2 are 32 px once its margin is trimmed; its bottom-centre
  // pivot sits 8 px below the trimmed pixels (at 32/40 of the trimmed height).
  const PlacedFrame& sq = plain.frames[0];
  EXPECT_EQ(sq.rect.w, 32);
  EXPECT_EQ(sq.rect.h, 32);
  // The square starts 8 units into its box, so trimming cuts 8 * 2 = 16 px from the left.
  EXPECT_EQ(sq.offsetX, 16);
  EXPECT_DOUBLE_EQ(sq.pivotX, 0.5);
  // The pivot is measured in trimmed heights from the trimmed top. The untrimmed frame is 64 px
  // high and the square starts 16 px down, so the bottom edge lies 64 - 16 = 48 px below that top:
  // 48 / 32 = 1.5, outside 0 to 1.
  EXPECT_DOUBLE_EQ(sq.pivotY, 48.0 / 32.0);
  EXPECT_EQ(sq.sourceW, 64);
  const PlacedFrame& bar = plain.frames[1];
  EXPECT_EQ(bar.rect.w, 64);
  ASSERT_TRUE(bar.border.has_value());
  EXPECT_EQ(*bar.border, (std::array<int, 4>{8, 4, 8, 4}));

  EXPECT_EQ(CentreOf(plain, "square"), (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(CentreOf(atlases[1], "square"), (Pixel{0, 255, 0, 255})) << "the palette recolours the role";
  EXPECT_EQ(CentreOf(atlases[1], "bar"), (Pixel{0, 0, 255, 255})) << "colours outside the roles stay";
  for (std::size_t i = 0; i < plain.frames.size(); ++i) {
    EXPECT_EQ(plain.frames[i].rect, atlases[1].frames[i].rect) << "variants share one layout";
  }

  const auto index = AtlasIndex(atlases[1], m);
  EXPECT_EQ(index["image"], "test_green.png");
  EXPECT_EQ(index["paletteId"], 3);
  EXPECT_EQ(index["frames"]["square"]["w"], 32);
  EXPECT_EQ(index["frames"]["bar"]["border"][0], 8);
  EXPECT_EQ(index["clips"]["blink"]["frames"].size(), 3u);
  EXPECT_EQ(index["clips"]["blink"]["loop"], false);
}

TEST(AtlasCompiler, WritesThePngsIndexesAndDependencyFile) {
  Fixture fx;
  const std::string out = fx.dir.Path("out");
  const auto written = CompileManifest(LoadManifest(fx.manifest), out, fx.dir.Path("deps.d"));
  // Two variants with a PNG and an index each make four; the dependency file is not counted.
  ASSERT_EQ(written.size(), 4u);
  for (const std::string& f : written) EXPECT_TRUE(std::filesystem::exists(f)) << f;
  std::ifstream png(out + "/test_plain.png", std::ios::binary);
  char magic[4] = {};
  png.read(magic, 4);
  // A PNG file starts with a non-text byte, so the letters are compared from the second byte on.
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  std::ifstream dep(fx.dir.Path("deps.d"));
  const std::string deps((std::istreambuf_iterator<char>(dep)), std::istreambuf_iterator<char>());
  EXPECT_NE(deps.find("art.svg"), std::string::npos);
  EXPECT_NE(deps.find("palettes.json"), std::string::npos);
}

TEST(AtlasCompiler, RejectsBrokenArtWithTheFileAndTheReason) {
  Fixture fx;
  struct Case {
    const char* svg;
    const char* expected;
  };
  // The cases fail at successive stages: markup that does not parse, a missing layer, and layers
  // that exist but draw nothing.
  const Case cases[] = {
      {"<svg xmlns='http://www.w3.org/2000/svg' width='64' height='32'><g id='square'><rect></g></svg>",
       "not a valid SVG document"},
      {"<svg xmlns='http://www.w3.org/2000/svg' width='64' height='32'><g id='bar'/></svg>",
       "has no element with id \"square\""},
      {"<svg xmlns='http://www.w3.org/2000/svg' width='64' height='32'><g id='square'/><g id='bar'/></svg>",
       "is fully transparent"},
  };
  // Each case overwrites the same art.svg, while the manifest and palettes stay valid, so the
  // drawing is the sole cause of the error.
  for (const Case& c : cases) {
    const std::string svg = fx.dir.Write("art.svg", c.svg);
    try {
      BuildAtlases(LoadManifest(fx.manifest));
      ADD_FAILURE() << "no error for " << c.svg;
    } catch (const ArtError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("art.svg"), std::string::npos) << what;
      EXPECT_NE(what.find(c.expected), std::string::npos) << what;
    }
  }
}

TEST(ShippedArt, EveryManifestLoadsAndEverySkinHasItsAtlas) {
  int manifests = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(TAVRO_SOURCE_DIR "/assets/art")) {
    const std::string path = entry.path().string();
    // The length check comes first because size() - 11 would wrap around on a shorter path and
    // substr would throw.
    if (path.size() < 11 || path.substr(path.size() - 11) != ".atlas.json") continue;
    SCOPED_TRACE(path);
    const Manifest m = LoadManifest(path);
    ++manifests;
    if (entry.path().filename().string().rfind("hero_", 0) == 0) {
      // This must be an ASSERT: with fewer than eight variants the loop below would index past the
      // end.
      ASSERT_EQ(m.variants.size(), 8u) << "one atlas per skin id 0..7";
      for (int i = 0; i < 8; ++i) EXPECT_EQ(m.variants[i].palette, "skin" + std::to_string(i));
    }
  }
  // Without this, a folder holding no manifests would pass unnoticed.
  EXPECT_GT(manifests, 0);
}
