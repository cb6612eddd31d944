/*
 * Feeds small manifests and palette files to the loaders and checks what comes out. Broken
 * manifests must raise an ArtError whose text holds the file's path and the exact spot; good ones
 * must expand their grids into frames with the right names, boxes, order and inherited settings.
 * The palette test then recolours a piece of SVG text directly, without a manifest. Every test
 * writes its input into its own temporary folder.
 */
#include "ArtError.h"
#include "Manifest.h"
#include "Palette.h"
#include "tests/tools/artc/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace artc;

namespace {

// Gives back an empty string when the manifest loads, so a caller searching for an expected text
// then fails. Exceptions other than ArtError pass through and fail the test by themselves.
std::string ErrorOf(const std::string& path) {
  try {
    LoadManifest(path);
  } catch (const ArtError& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(ManifestErrors, NameTheFileTheKeyAndWhatWasExpected) {
  TempDir dir;
  dir.Write("a.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'/>");
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"{ \"atlas\": \"a\",\n  \"sources\": { \"a\": \"a.svg\" }\n  \"frames\": [] }", ".atlas.json:3:"},
      {R"({ "atlas": "a", "sources": { "a": "a.svg" }, "frames": [ { "name": "f", "bx": [0,0,8,8] } ] })",
       "frames[0]: unknown key \"bx\""},
      {R"({ "atlas": "a", "sources": { "a": "a.svg" }, "frames": [ { "name": "f", "box": [0,0,8] } ] })",
       "frames[0].box: expected an array of 4 numbers"},
      {R"({ "atlas": "a", "sources": { "a": "a.svg" }, "frames": [ { "name": "f", "source": "b", "box": [0,0,8,8] } ] })",
       "unknown source \"b\""},
      {R"({ "atlas": "a", "sources": { "a": "a.svg" }, "frames": [ { "name": "f", "box": [0,0,8,8] } ],
              "clips": [ { "name": "c", "frames": ["f", "g"] } ] })",
       "clips[0]: clip \"c\" uses frame \"g\", which is not defined"},
      {R"({ "atlas": "a", "sources": { "a": "a.svg" }, "frames": [ { "name": "f", "box": [0,0,8,8] }, { "name": "f", "box": [0,0,4,4] } ] })",
       "frames[1]: frame \"f\" is defined twice"},
      {R"({ "atlas": "a", "sources": { "a": "a.svg" }, "grids": [ { "cell": [8,8], "rows": [["p", "q"]], "pivot": "middle" } ] })",
       "grids[0].pivot: expected [x, y] or one of"},
      {R"({ "atlas": "a", "sources": { "a": "a.svg" }, "variants": [ { "atlas": "v", "palette": "p" } ], "frames": [ { "name": "f", "box": [0,0,8,8] } ] })",
       "palette \"p\" used but the manifest has no \"palettes\" file"},
  };
  for (const Case& c : cases) {
    // The same file is rewritten for each case, so the path stays the same and only the content
    // differs.
    const std::string path = dir.Write("m.atlas.json", c.text);
    const std::string error = ErrorOf(path);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << "expected \"" << c.expected << "\" in: " << error;
  }
}

TEST(ManifestGrid, CutsCellsOnThePitchAndInheritsSettings) {
  TempDir dir;
  // The drawing s.svg is never written, so this manifest must load without its art. Trim is set on
  // the manifest and the pivot on the grid; the frames have to pick up both.
  const std::string path = dir.Write("m.atlas.json", R"({
        "atlas": "a", "sources": { "s": "s.svg" }, "trim": true,
        "grids": [ { "origin": [10, 20], "cell": [32, 16], "gap": [8, 4], "byId": true, "prefix": "p_", "idPrefix": "id_",
                     "pivot": "center", "rows": [["a", null, "c"], ["d"]] } ] })");
  const Manifest m = LoadManifest(path);
  // The null cell yields no frame, so two rows with four entries give three frames.
  ASSERT_EQ(m.frames.size(), 3u);
  EXPECT_EQ(m.frames[1].name, "p_c");
  EXPECT_EQ(m.frames[1].layer, "id_c");
  // A null still takes up its column: "c" stands in column 2, and with a pitch of 32 + 8 = 40 its
  // x is 10 + 80 = 90.
  EXPECT_EQ(m.frames[1].box, (std::array<double, 4>{10 + 2 * 40, 20, 32, 16}));
  // The second row starts one vertical pitch lower: 20 + 16 + 4 = 40.
  EXPECT_EQ(m.frames[2].box, (std::array<double, 4>{10, 40, 32, 16}));
  EXPECT_TRUE(m.frames[2].trim);
  EXPECT_DOUBLE_EQ(m.frames[2].pivotY, 0.5);
  ASSERT_EQ(m.variants.size(), 1u) << "no variants: one atlas named after the manifest";
  EXPECT_EQ(m.variants[0].atlas, "a");
}

TEST(ManifestGrid, AGridInTheFrameListKeepsItsPlaceInTheTileOrder) {
  // A tile set appends a ground set after its single frames: every earlier tile keeps its index.
  TempDir dir;
  // Frames of the top-level grids come first even though a frame list is present; a grid inside
  // that list is expanded where it stands, between "single" and "last".
  const std::string path = dir.Write("m.atlas.json", R"({
        "atlas": "a", "sources": { "s": "s.svg" }, "layout": "grid",
        "grids": [ { "cell": [8, 8], "byId": true, "rows": [["g0", "g1"]] } ],
        "frames": [ { "name": "single", "box": [0, 16, 8, 8] },
                    { "grid": { "prefix": "new_", "idPrefix": "n_", "origin": [0, 32], "cell": [8, 8], "gap": [2, 2], "byId": true,
                                "rows": [["a", "b"], [null, "c"]] } },
                    { "name": "last", "box": [0, 64, 8, 8] } ] })");
  const Manifest m = LoadManifest(path);
  std::vector<std::string> names;
  for (const FrameSpec& f : m.frames) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"g0", "g1", "single", "new_a", "new_b", "new_c", "last"}));
  EXPECT_EQ(m.frames[5].layer, "n_c");
  // "new_c" is in column 1 of row 1, and the pitch is 8 + 2 = 10 both ways, so its corner is (0 +
  // 10, 32 + 10).
  EXPECT_EQ(m.frames[5].box, (std::array<double, 4>{10, 42, 8, 8}));

  const std::string bad = dir.Write("b.atlas.json", R"({ "atlas": "a", "sources": { "s": "s.svg" },
        "frames": [ { "grid": { "cell": [8, 8], "rows": [["a"]] }, "name": "x" } ] })");
  // An entry that holds a grid takes no frame keys beside it, so "name" is rejected and not
  // silently dropped.
  EXPECT_NE(ErrorOf(bad).find("frames[0]: unknown key \"name\""), std::string::npos) << ErrorOf(bad);
}

TEST(Palette, RecoloursEveryRoleAtOnceAndLeavesOtherHexAlone) {
  TempDir dir;
  const std::string path = dir.Write("p.json", R"({
        "base": { "red": "#ff0000", "blue": "#0000ff" },
        "palettes": [ { "name": "swap", "colors": { "red": "#0000ff", "blue": "#00ff00" } } ] })");
  const PaletteFile file = LoadPaletteFile(path);
  // The upper-case value must match its lower-case role, while the eight-digit colour must stay
  // although it begins with the red role's digits.
  const std::string svg = R"(<rect fill="#FF0000"/><rect fill="#0000ff"/><rect fill="#ff000080"/>)";
  // red becomes blue, and that new blue is not turned green in the same pass
  EXPECT_EQ(ApplyPalette(svg, file, file.Find("swap")),
            R"(<rect fill="#0000ff"/><rect fill="#00ff00"/><rect fill="#ff000080"/>)");
  // An unknown palette name is an error, not a fallback to the base colours.
  EXPECT_THROW(file.Find("none"), ArtError);
}
