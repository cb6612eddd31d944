// autoplay: a plan becomes the script the program reads, runs in worker processes are the same as in
// this one, and the search finishes a tiny map with its star through a script that replays.
#include <gtest/gtest.h>

#include "ForkPool.h"
#include "LevelHost.h"
#include "Search.h"
#include "Simulation.h"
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

TEST_F(Autoplay, TheSearchFinishesTheTinyMapWithItsStarAndTheWrittenScriptReplaysIt) {
  ForkPool pool(4);
  const LevelInfo info = ReadLevelInfo(kTiny);
  ASSERT_EQ(info.stars.size(), 1u);
  EXPECT_FLOAT_EQ(info.stars[0].x, 12.5f);
  EXPECT_FLOAT_EQ(info.stars[0].y, 5.5f);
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
