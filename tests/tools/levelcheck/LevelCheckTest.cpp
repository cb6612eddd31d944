// levelcheck: the shipped levels pass; small broken maps are refused naming the file, the object and
// the reason; the tile similarity tells a shifted copy from another level.
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "Checks.h"
#include "ContactSheet.h"
#include "LevelHost.h"
#include "Similarity.h"

namespace {
using namespace tavro::levels;

// File names are appended directly, hence the final slash. TAVRO_SOURCE_DIR must be a string
// literal for this joining to compile.
const std::string kMaps = TAVRO_SOURCE_DIR "/tests/tools/levelcheck/maps/";

class LevelCheck : public ::testing::Test {
 protected:
  // Runs once per suite, not per test. ShippedLevel inherits it, so InitProcess is called again
  // when both suites run in one process.
  static void SetUpTestSuite() { InitProcess(TAVRO_SOURCE_DIR); }
};

std::string Lines(const std::vector<Problem>& problems) {
  std::string out;
  for (const auto& p : problems) out += p.Line() + "\n";
  return out;
}

class ShippedLevel : public LevelCheck, public ::testing::WithParamInterface<std::string> {};

TEST_P(ShippedLevel, PassesEveryCheck) {
  const auto problems = CheckLevelFile(GetParam());
  EXPECT_TRUE(problems.empty()) << Lines(problems);
}

// The folder is listed while the tests are being registered, before SetUpTestSuite has run, so
// LevelFiles has to work without InitProcess.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::ValuesIn(LevelFiles(TAVRO_SOURCE_DIR "/assets/levels")),
                         [](const ::testing::TestParamInfo<std::string>& p) {
                           // Test names must be unique, so two files with the same level number
                           // would clash here.
                           return "Level" + std::to_string(LevelNumber(p.param));
                         });

TEST_F(LevelCheck, NoTwoShippedLevelsAreCopies) {
  std::vector<LevelFacts> levels;
  for (const std::string& file : LevelFiles(TAVRO_SOURCE_DIR "/assets/levels")) {
    // The world ends with each pass of the loop while the facts are kept, so LevelFacts must not
    // depend on a living world.
    LevelWorld world;
    levels.push_back(BuildAndRead(world, file));
  }
  // With fewer than two levels there is no pair, and front() below would have nothing to return.
  if (levels.size() < 2) GTEST_SKIP() << "fewer than two levels";
  const auto pairs = CompareAll(levels);
  // Looking at the first pair is enough because CompareAll is expected to put the most alike pair
  // first.
  EXPECT_LE(pairs.front().share, kSimilarityLimit)
      << levels[pairs.front().a].file << " and " << levels[pairs.front().b].file << " share " << pairs.front().share;
}

// With no problems in this map, the single problem expected from each broken map can be put down
// to its own defect.
TEST_F(LevelCheck, TheFixtureBaseMapPasses) {
  const auto problems = CheckLevelFile(kMaps + "good.tmj");
  EXPECT_TRUE(problems.empty()) << Lines(problems);
}

TEST_F(LevelCheck, EachBrokenMapIsRefusedWithItsFileObjectAndReason) {
  struct Case {
    const char* file;
    // Id 0 stands for a problem that belongs to no object; the next field then names a tile range
    // or the whole map.
    int id;
    const char* what;
    const char* reason;
  };
  const Case cases[] = {
      {"coin_in_tile.tmj", 10, "object id 10 (StableCoin)", "coin inside a solid tile at (10.5, 1.5)"},
      {"pit_without_death_zone.tmj", 0, "tiles x 14-16", "pit without a death zone under it"},
      {"unreachable_star.tmj", 6, "object id 6 'Star1' (StableStar)",
       "star at (20.5, 12.5) is out of the player's reach"},
      {"checkpoint_too_low.tmj", 7, "object id 7 'Checkpoint1' (ReviveMilestone)",
       "checkpoint too low: 0.5 above its floor at y 2 (expected 1)"},
      {"no_castle.tmj", 0, "map", "no Castle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto problems = CheckLevelFile(kMaps + c.file);
    // Exactly one problem: a defect must not set off other checks as well. It also guards the
    // indexing below.
    ASSERT_EQ(problems.size(), 1u) << Lines(problems);
    EXPECT_EQ(problems[0].file, kMaps + c.file);
    EXPECT_EQ(problems[0].id, c.id);
    EXPECT_EQ(problems[0].what, c.what);
    EXPECT_NE(problems[0].reason.find(c.reason), std::string::npos) << problems[0].reason;
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the line begins with file, object and reason in that order.
    EXPECT_EQ(problems[0].Line().rfind(kMaps + c.file + ": " + c.what + ": ", 0), 0u) << problems[0].Line();
  }
}

TEST_F(LevelCheck, AMapTheLoaderRefusesIsOneProblemWithTheLoadersReason) {
  const std::string file = ::testing::TempDir() + "levelcheck_refused.tmj";
  std::FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  // The text is well-formed JSON with 16-pixel tiles, so the refusal has to come from the loader's
  // rules and not from parsing. The reason must mention the expected 32.
  std::fputs(R"({"width": 4, "height": 4, "tilewidth": 16, "tileheight": 16, "orientation": "orthogonal",
                "infinite": false, "layers": [], "tilesets": []})",
             f);
  std::fclose(f);
  const auto problems = CheckLevelFile(file);
  ASSERT_EQ(problems.size(), 1u) << Lines(problems);
  EXPECT_EQ(problems[0].what, "map");
  EXPECT_NE(problems[0].reason.find("refused by the game's loader"), std::string::npos) << problems[0].reason;
  EXPECT_NE(problems[0].reason.find("32"), std::string::npos) << "names the expected tile size: " << problems[0].reason;
}

TEST_F(LevelCheck, TheContactSheetIsAPngHoldingEveryLevelAtItsScale) {
  std::vector<LevelFacts> levels;
  for (const char* name : {"good.tmj", "no_castle.tmj"}) {
    LevelWorld world;
    levels.push_back(BuildAndRead(world, kMaps + name));
  }
  const std::string file = ::testing::TempDir() + "levelcheck_sheet.png";
  // An empty string means success; otherwise the text says what went wrong.
  ASSERT_EQ(WriteContactSheet(levels, file, 6), "");
  std::ifstream in(file, std::ios::binary);
  // A PNG starts with an 8-byte signature, then the length and type of its header chunk, then
  // width at byte 16 and height at byte 20, so 24 bytes are enough. A shorter file makes the read
  // fail.
  unsigned char head[24] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  ASSERT_TRUE(in) << file;
  EXPECT_EQ(std::string(reinterpret_cast<char*>(head + 1), 3), "PNG");
  // PNG stores numbers with the highest byte first.
  auto be32 = [&](int at) { return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]; };
  // 40 x 14 tiles at 6 pixels, with a 6-pixel margin; two bands of a 14-pixel label, the map and a gap.
  EXPECT_EQ(be32(16), 40 * 6 + 12);
  // The width above comes to 252 and this height to 6 + 2 * 104 = 214.
  EXPECT_EQ(be32(20), 6 + 2 * (14 + 14 * 6 + 6));
  EXPECT_NE(WriteContactSheet({}, file, 3), "");
}

// Builds facts from a drawing, filling in only the size and the solid tiles. The width comes from
// the first row, so there must be at least one row and all must be equally long. Rows are flipped
// because row 0 of the facts is the bottom: in a 20 x 3 drawing the top line starts at index 40.
LevelFacts Grid(const std::vector<std::string>& rowsTopDown) {
  LevelFacts f;
  f.height = static_cast<int>(rowsTopDown.size());
  f.width = static_cast<int>(rowsTopDown[0].size());
  f.solid.assign(static_cast<std::size_t>(f.width * f.height), false);
  for (int r = 0; r < f.height; ++r)
    for (int x = 0; x < f.width; ++x)
      f.solid[static_cast<std::size_t>((f.height - 1 - r) * f.width + x)] =
          rowsTopDown[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)] == '#';
  return f;
}

TEST(LevelSimilarity, AShiftedCopyIsOneAndAnotherLayoutIsBelowTheLimit) {
  const LevelFacts a = Grid({"..........##........", "....##....##...#....", "####################"});
  // The upper two rows move one tile to the right; the full floor looks the same after the move.
  const LevelFacts shifted = Grid({"...........##.......", ".....##....##...#...", "####################"});
  const LevelFacts other = Grid({"....................", "..#.#.#......###....", "#####...#####...####"});
  EXPECT_DOUBLE_EQ(TileSimilarity(a, a), 1.0);
  EXPECT_GT(TileSimilarity(a, shifted), 0.8);
  EXPECT_LT(TileSimilarity(a, other), kSimilarityLimit);
  const auto pairs = CompareAll({a, other, shifted});
  // Three levels make three pairs. The members a and b are positions in the list passed in, so 0
  // and 2 are the original and its shifted copy.
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(pairs[0].a, 0u);
  EXPECT_EQ(pairs[0].b, 2u);
}

// Appends the program's output to out, with the error stream merged in, and returns the exit code,
// or -1 if the pipe didn't open or there was no normal exit.
int RunProgram(const std::string& args, std::string& out) {
  std::FILE* p = ::popen((std::string(LEVELCHECK_PROGRAM) + " " + args + " 2>&1").c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  const int status = ::pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(LevelCheckProgram, ExitsOneAndPrintsEveryProblemOfEveryMap) {
  std::string out;
  // The good map comes first and two broken ones follow, so a problem in one map must not keep the
  // next from being checked.
  EXPECT_EQ(RunProgram(kMaps + "good.tmj " + kMaps + "no_castle.tmj " + kMaps + "coin_in_tile.tmj", out), 1) << out;
  EXPECT_NE(out.find(kMaps + "good.tmj: ok"), std::string::npos) << out;
  EXPECT_NE(out.find(kMaps + "no_castle.tmj: map: no Castle"), std::string::npos) << out;
  EXPECT_NE(out.find(kMaps + "coin_in_tile.tmj: object id 10 (StableCoin): coin inside"), std::string::npos) << out;
  // RunProgram appends, so the earlier output has to go first.
  out.clear();
  EXPECT_EQ(RunProgram(kMaps + "good.tmj", out), 0) << out;
}

}  // namespace
