// autoplay: a plan becomes the script the program reads, runs in worker processes are the same as in
// this one, and the search finishes a tiny map with its star through a script that replays.
#include <gtest/gtest.h>

#include "ForkPool.h"
#include "LevelHost.h"
#include "Search.h"
#include "Simulation.h"
#include "SnapshotTree.h"
#include "app/InputScript.h"

namespace {
using namespace tavro::autoplay;
using V = tavro::app::ScriptEvent::Verb;

const std::string kTiny = TAVRO_SOURCE_DIR "/tests/tools/autoplay/maps/tiny.tmj";

class Autoplay : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { tavro::levels::InitProcess(TAVRO_SOURCE_DIR); }
};

TEST(AutoplayPlan, SegmentsBecomeTimedPressesAndReleasesTheScriptReaderAccepts) {
  // Right for 10 frames with a 4-frame jump, then 5 frames of nothing, then a jump up held 3 frames.
  const Plan plan{{10, 1, 4, false}, {5, 0, 0, false}, {6, 0, 3, false}};
  const std::string text = ToScript(plan, "# header\n");
  const auto events = tavro::app::ParseInputScript(text, "plan.input", 1.0 / 60.0);
  struct Expected {
    long long frame;
    V verb;
    const char* name;
  };
  const Expected expected[] = {
      {2, V::Press, "MoveRight"},    {2, V::Press, "Jump"},  {6, V::Release, "Jump"},
      {12, V::Release, "MoveRight"}, {17, V::Press, "Jump"}, {20, V::Release, "Jump"},
  };
  ASSERT_EQ(events.size(), std::size(expected)) << text;
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(*events[i].frame, expected[i].frame) << i;
    EXPECT_EQ(events[i].verb, expected[i].verb) << i;
    EXPECT_EQ(events[i].name, expected[i].name) << i;
  }
  EXPECT_EQ(PlanEnd(plan), 23);
  // A jump held through its whole segment is let go on the segment's last frame, so the next
  // segment's jump is a new press.
  const auto again = ToEvents({{4, 1, 4, false}, {4, 1, 4, false}});
  ASSERT_EQ(again.size(), 6u);
  EXPECT_EQ(*again[2].frame, 5);
  EXPECT_EQ(again[2].verb, V::Release);
  EXPECT_EQ(*again[3].frame, 6);
  EXPECT_EQ(again[3].verb, V::Press);
  EXPECT_EQ(again[3].name, "Jump");
}

TEST_F(Autoplay, AWorkerRunIsTheSameAsARunInThisProcessAndADeathIsSeen) {
  ForkPool pool(2);
  const Plan walkIntoPit{{150, 1, 0, false}};
  const auto events = ToEvents(walkIntoPit);
  const RunResult here = Simulate(kTiny, events, PlanEnd(walkIntoPit), SimOptions{});
  const auto there =
      pool.Run(2, [&](std::size_t) { return Simulate(kTiny, events, PlanEnd(walkIntoPit), SimOptions{}); });
  ASSERT_TRUE(here.loaded);
  for (const RunResult& r : there) {
    EXPECT_TRUE(r.loaded);
    EXPECT_EQ(r.x, here.x);
    EXPECT_EQ(r.y, here.y);
    EXPECT_EQ(r.coins, here.coins);
    EXPECT_EQ(r.alive, here.alive);
    EXPECT_EQ(r.doomed, here.doomed);
  }
  // Running from x 3 for 2.5 s ends in the pit at x 9..11: dead, or about to be.
  EXPECT_TRUE(!here.alive || here.doomed) << "x " << here.x << " y " << here.y;
  EXPECT_EQ(here.coins, 1) << "the coin on the way";
  EXPECT_EQ(pool.runs(), 2);
}

void ExpectSameRun(const RunResult& a, const RunResult& b, const std::string& what) {
  EXPECT_EQ(a.loaded, b.loaded) << what;
  EXPECT_EQ(a.finished, b.finished) << what;
  EXPECT_EQ(a.finishFrame, b.finishFrame) << what;
  EXPECT_EQ(a.frames, b.frames) << what;
  EXPECT_EQ(a.deaths, b.deaths) << what;
  EXPECT_EQ(a.coins, b.coins) << what;
  EXPECT_EQ(a.stars, b.stars) << what;
  EXPECT_EQ(a.starMask, b.starMask) << what;
  EXPECT_EQ(a.keptStarMask, b.keptStarMask) << what;
  EXPECT_EQ(a.keptHiddenMask, b.keptHiddenMask) << what;
  EXPECT_EQ(a.alive, b.alive) << what;
  EXPECT_EQ(a.doomed, b.doomed) << what;
  EXPECT_EQ(a.grounded, b.grounded) << what;
  EXPECT_EQ(a.x, b.x) << what;
  EXPECT_EQ(a.y, b.y) << what;
  EXPECT_EQ(a.maxX, b.maxX) << what;
}

/// Plays `plan` from the tree's snapshots, split after each of its segments in turn: the snapshot of
/// the first k segments (made one segment at a time from the root), then the rest; each result must
/// be the clean start's to the bit.
void ExpectSnapshotsReplayCleanStarts(const std::string& map, const Plan& plan, const std::string& name) {
  const RunResult clean = Simulate(map, ToEvents(plan), PlanEnd(plan), SimOptions{});
  ASSERT_TRUE(clean.loaded) << name;
  SnapshotTree tree(map, 2);
  ASSERT_TRUE(tree.ok()) << tree.error();
  SnapshotTree::Id at = SnapshotTree::kRoot;
  for (std::size_t k = 0; k < plan.size(); ++k) {
    // The rest of the plan from the snapshot of its first k segments.
    std::vector<SnapshotTree::Request> rest{{at, Plan(plan.begin() + static_cast<long>(k), plan.end()), false}};
    RunResult fromSnapshot;
    tree.Extend(rest, [&](std::size_t, SnapshotTree::Reply& r) {
      EXPECT_EQ(r.snapshot, -1) << "a result, not a snapshot, was asked";
      fromSnapshot = r.result;
    });
    ExpectSameRun(fromSnapshot, clean, name + ", split after " + std::to_string(k) + " segment(s)");
    if (k + 1 == plan.size()) break;
    // One segment further; the snapshot before is not needed any more.
    SnapshotTree::Id longer = -1;
    tree.Extend({{at, Plan{plan[k]}, true}}, [&](std::size_t, SnapshotTree::Reply& r) { longer = r.snapshot; });
    ASSERT_GT(longer, SnapshotTree::kRoot) << name << ": no snapshot after " << k + 1 << " segment(s)";
    tree.Drop(at);
    at = longer;
    EXPECT_EQ(tree.alive(), at == SnapshotTree::kRoot ? 1u : 2u) << "the root and the newest snapshot";
  }
}

TEST_F(Autoplay, ARunFromASnapshotIsTheRunOfTheWholePlanFromACleanStart) {
  const struct {
    const char* name;
    Plan plan;
  } cases[] = {
      {"into the pit", {{40, 1, 0, false}, {40, 1, 0, false}, {70, 1, 0, false}}},
      {"jumps over the pit to the star",
       {{20, 1, 0, false}, {36, 1, 30, false}, {36, 1, 18, false}, {40, 1, 0, false}}},
      {"up, back, a long bounce", {{36, 0, 30, false}, {10, -1, 0, false}, {48, 1, 47, false}, {15, 0, 0, false}}},
      // A jump held to the end of its segment is let go there and pressed anew by the next one.
      {"jumps held to their segments' ends", {{4, 1, 4, false}, {4, 1, 4, false}, {30, 1, 0, false}, {20, 0, 0, true}}},
  };
  for (const auto& c : cases) ExpectSnapshotsReplayCleanStarts(kTiny, c.plan, c.name);
  // A shipped level, a long plan: enemies, coins and moving things carry on in the copies alike.
  Plan level0;
  for (int i = 0; i < 6; ++i) {
    level0.push_back({40, 1, 0, false});
    level0.push_back({36, 1, 30, false});
  }
  ExpectSnapshotsReplayCleanStarts(TAVRO_SOURCE_DIR "/assets/levels/Level0.tmj", level0, "Level0");
}

TEST_F(Autoplay, ATreeOfARefusedMapSaysWhyAndPlaysNothing) {
  const std::string file = ::testing::TempDir() + "autoplay_refused.tmj";
  FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("{\"width\": 4, \"height\": 4, \"layers\": 7}", f);
  std::fclose(f);
  SnapshotTree tree(file, 2);
  EXPECT_FALSE(tree.ok());
  EXPECT_NE(tree.error().find(file), std::string::npos) << tree.error();
  int replies = 0;
  tree.Extend({{SnapshotTree::kRoot, Plan{{10, 1, 0, false}}, false}}, [&](std::size_t, SnapshotTree::Reply& r) {
    ++replies;
    EXPECT_FALSE(r.result.loaded);
  });
  EXPECT_EQ(replies, 1);
}

TEST_F(Autoplay, TheSearchFinishesTheTinyMapWithItsStarAndTheWrittenScriptReplaysIt) {
  ForkPool pool(4);
  const LevelInfo info = ReadLevelInfo(kTiny);
  ASSERT_EQ(info.stars.size(), 1u);
  EXPECT_FLOAT_EQ(info.stars[0].x, 12.5f);
  EXPECT_FLOAT_EQ(info.stars[0].y, 5.5f);
  // The ground tiles, y up: the floor's two rows with the pit at x 9-10.
  ASSERT_EQ(info.solid.size(), static_cast<std::size_t>(info.width * info.height));
  EXPECT_TRUE(info.solid[1 * 26 + 8]);
  EXPECT_FALSE(info.solid[1 * 26 + 9]);
  EXPECT_FALSE(info.solid[2 * 26 + 8]);
  SearchOptions options;
  options.allStars = true;
  options.timeLimit = 60;
  const SearchOutcome found = FindRoute(info, options, pool);
  ASSERT_TRUE(found.found) << "best x " << found.result.x << " after " << found.steps << " steps";
  EXPECT_EQ(found.result.stars, 1);
  // The script as written, read back by the program's reader, plays to the finish with the star.
  const std::string text = ToScript(found.plan, "# tiny\n");
  const auto events = tavro::app::ParseInputScript(text, "tiny.input", 1.0 / 60.0);
  SimOptions whole;
  whole.settleFrames = 0;
  whole.runToFrame = PlanEnd(found.plan) + 20 * 60;
  whole.stopOnDeath = false;
  const RunResult replay =
      pool.Run(1, [&](std::size_t) { return Simulate(kTiny, events, PlanEnd(found.plan), whole); })[0];
  EXPECT_TRUE(replay.finished);
  EXPECT_EQ(replay.stars, 1);
  EXPECT_EQ(replay.deaths, 0);
  // Unperturbed copies all finish; the figure is a share.
  EXPECT_DOUBLE_EQ(Robustness(kTiny, found.plan, 3, 0, 1, pool), 1.0);
  const double share = Robustness(kTiny, found.plan, 8, 4, 1, pool);
  EXPECT_GE(share, 0.0);
  EXPECT_LE(share, 1.0);
}

TEST(AutoplayLevelInfo, AStarInAPipeRoomIsNearerThroughThePipe) {
  LevelInfo level;
  level.pipes.push_back({{10, 2}, {200, 2}});
  EXPECT_DOUBLE_EQ(RouteDistance(level, {0, 2}, {20, 2}), 20.0);
  // Straight it is 195 away; through the pipe 10 to the mouth, 10 for the trip and 5 from the exit.
  EXPECT_DOUBLE_EQ(RouteDistance(level, {0, 2}, {205, 2}), 25.0);
  const LevelInfo read = ReadLevelInfo(TAVRO_SOURCE_DIR "/assets/levels/Level1.tmj");
  ASSERT_FALSE(read.pipes.empty()) << "Level1 has pipes";
}

TEST(AutoplayLevelInfo, TheStarsAreTakenInTheCheapestOrderWithThePipesOnTheWay) {
  // A star on the way, a pipe down to a cellar past the castle with the second star, a pipe back up
  // before the flag.
  LevelInfo level;
  level.start = {0, 2};
  level.stars = {{10, 5}, {100, 5}};
  level.pipes = {{{20, 4}, {90, 4}}, {{105, 4}, {30, 4}}};
  level.hasFlag = true;
  level.flag = {60, 2};
  const std::vector<Waypoint> plan = PlanWaypoints(level);
  const struct {
    Waypoint::Kind kind;
    int index;
  } expected[] = {
      {Waypoint::Kind::Star, 0}, {Waypoint::Kind::Pipe, 0}, {Waypoint::Kind::Star, 1}, {Waypoint::Kind::Pipe, 1}};
  ASSERT_EQ(plan.size(), std::size(expected));
  for (std::size_t i = 0; i < plan.size(); ++i) {
    EXPECT_EQ(plan[i].kind, expected[i].kind) << i;
    EXPECT_EQ(plan[i].index, expected[i].index) << i;
  }
  // A hidden tile under the cellar star is struck first (it is the step up); one far from every
  // star is left alone.
  level.hiddenTiles = {{50, 3}, {98, 3}};
  const std::vector<Waypoint> struck = PlanWaypoints(level);
  ASSERT_EQ(struck.size(), plan.size() + 1);
  EXPECT_EQ(struck[2].kind, Waypoint::Kind::Hidden);
  EXPECT_EQ(struck[2].index, 1);
  EXPECT_FLOAT_EQ(struck[2].at.y, 1.5f) << "under the tile";
  EXPECT_EQ(struck[3].kind, Waypoint::Kind::Star);
  level.hiddenTiles.clear();
  // Without the pipes the cellar star is walked to, left to right, and no pipe is planned.
  level.pipes.clear();
  const std::vector<Waypoint> walk = PlanWaypoints(level);
  ASSERT_EQ(walk.size(), 2u);
  EXPECT_EQ(walk[0].index, 0);
  EXPECT_EQ(walk[1].index, 1);
}

TEST(AutoplayLevelInfo, TheWayFieldGoesAroundALedgeAndNotThroughWalls) {
  // 10 x 8 cells: the floor (row 0), a ledge at y 3 from x 3 to 7 with the star above it, and an
  // open cell at (8, 6) walled in on every side.
  LevelInfo level;
  level.width = 10;
  level.height = 8;
  level.solid.assign(80, false);
  auto set = [&](int x, int y) { level.solid[static_cast<std::size_t>(y * 10 + x)] = true; };
  for (int x = 0; x < 10; ++x) set(x, 0);
  for (int x = 3; x <= 7; ++x) set(x, 3);
  for (int x = 7; x <= 9; ++x) {
    set(x, 5);
    set(x, 7);
  }
  set(7, 6);
  set(9, 6);
  const std::vector<double> field = WayField(level, {5.5f, 4.5f});
  ASSERT_EQ(field.size(), 80u);
  auto at = [&](int x, int y) { return field[static_cast<std::size_t>(y * 10 + x)]; };
  EXPECT_EQ(at(5, 4), 0.0);
  EXPECT_NEAR(at(2, 4), 3.0, 1e-9) << "beside the ledge, at its height";
  EXPECT_GT(at(5, 2), at(2, 4) + 2) << "under the ledge the way goes around it";
  EXPECT_LT(at(4, 3), 0) << "a solid cell is not on the way";
  EXPECT_LT(at(8, 6), 0) << "nor a walled-in one";
  // A map without tiles has no field: the search falls back to straight lines.
  EXPECT_TRUE(WayField(LevelInfo{}, {1, 1}).empty());
}

TEST(AutoplayLevelInfo, ANonMapIsRefusedWithItsName) {
  const std::string file = ::testing::TempDir() + "autoplay_not_a_map.tmj";
  FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("[1, 2, 3]", f);
  std::fclose(f);
  try {
    ReadLevelInfo(file);
    FAIL() << "accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(file + ": not a Tiled map"), std::string::npos) << e.what();
  }
}

}  // namespace
