// The whole game loop played headless from docs/samples/GameLoop.input: consent, menu, level map,
// level 0 with a death and a revive by a rewarded video, the finish with doubled coins, level 1,
// pause and home. Checks the run's dump (scenes, panels, stored results, coins, ads), that a second
// run gives the same dump, and the SDK's messages at the local collector.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/CollectorProcess.h"
#include "tests/app/HeadlessRuns.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using Testing::CaptureOutput;
using Testing::CollectorProcess;
using Testing::ReadFile;

class GameLoop : public Testing::HeadlessRunTest {
 protected:
  std::string Loop(const fs::path& dump, const std::string& extra = "") {
    return std::string("--input ") + TAVRO_SOURCE_DIR + "/docs/samples/GameLoop.input --dump " + dump.string() + " " +
           extra;
  }
};

int Count(const json& events, const std::string& name) {
  int n = 0;
  for (const auto& e : events) n += e.at("name") == name;
  return n;
}

TEST_F(GameLoop, TheSampleLoopStoresItsResultsAndReplaysToOneDump) {
  const fs::path a = DataDir("a"), b = DataDir("b");
  ASSERT_EQ(Run(a, Loop(dir / "a.json")), 0) << ReadFile(a / "run.log");
  ASSERT_EQ(Run(b, Loop(dir / "b.json")), 0) << ReadFile(b / "run.log");
  const std::string dumpA = ReadFile(dir / "a.json");
  EXPECT_EQ(dumpA, ReadFile(dir / "b.json")) << "two runs of the loop with one seed gave different dumps";
  const json d = json::parse(dumpA);

  // Home from level 1's pause panel: the menu with the level map open, the game running, no ad left.
  EXPECT_EQ(d.at("scene"), "Menu");
  EXPECT_EQ(d.at("ui").at("panels"), json::array({"LevelSelectMapPanel"}));
  EXPECT_EQ(d.at("ui").at("timeScale"), 1.0);
  EXPECT_TRUE(d.at("ads").at("mediationStarted"));
  EXPECT_TRUE(d.at("ads").at("showing").is_null());
  EXPECT_TRUE(d.at("ads").at("mediation").at("showing").is_null());
  // The consent dialog's answer is stored.
  EXPECT_EQ(d.at("settings").at("services_consent_answer"), "consent");

  // One death, one finish.
  const json& events = d.at("events");
  EXPECT_EQ(Count(events, "PlayerController.OnPlayerDead"), 1);
  EXPECT_EQ(Count(events, "PlayerController.OnFinishGame"), 1);

  // Stored results: level 0's best points and stars, the level reached, the coins: 100 to start,
  // 18 picked up in level 0 (the revived player stands on the checkpoint's floor and runs the rest
  // of the level a little higher, missing one coin of the first run) and 18 more for the doubling ad.
  const json level0 = json::parse(d.at("settings").at("prkey_highest_level_Level0").get<std::string>());
  EXPECT_EQ(level0.at("point"), 600);
  EXPECT_EQ(level0.at("numberOfStarsGot"), 0);
  const json resource = json::parse(d.at("settings").at("prkey_highest_level_Resource").get<std::string>());
  EXPECT_EQ(resource.at("coin"), 100 + 18 + 18);
  EXPECT_EQ(resource.at("currentLevel"), 1);
  EXPECT_EQ(d.at("gameData").at("highestLevel"), 1);
  EXPECT_EQ(d.at("gameData").at("coin"), 100 + 18 + 18);

  // Every shown ad paid out impression revenue to the analytics and attribution writers.
  const std::string analytics = ReadFile(a / "services" / "analytics.jsonl");
  EXPECT_NE(analytics.find("\"ad_format\":\"rewarded_video\""), std::string::npos) << analytics;
  EXPECT_NE(analytics.find("\"ad_format\":\"interstitial\""), std::string::npos) << analytics;
}

TEST_F(GameLoop, TheSdkReportsTheLoopsScenesLevelsFunnelAndAdsToTheCollector) {
  const fs::path data = DataDir("c");
  std::vector<json> messages;
  {
    CollectorProcess collector(dir / "collector.db");
    ASSERT_FALSE(collector.url.empty()) << "the collector did not start";
    ASSERT_EQ(Run(data, Loop(dir / "c.json", "--analytics-url " + collector.url)), 0) << ReadFile(data / "run.log");
    // What the quit kept for the next start goes out with that start's first flush.
    ASSERT_EQ(Run(data, "--scene EngineTest --seconds 20 --analytics-url " + collector.url), 0)
        << ReadFile(data / "run.log");
  }
  std::istringstream lines(
      CaptureOutput(std::string(COLLECTOR_BINARY) + " export --jsonl --db " + (dir / "collector.db").string()));
  // Delivery is at least once: a message that went out while the quit stored it comes again.
  std::set<std::string> seen;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) continue;
    json m = json::parse(line);
    const json& f = m.at("data");
    if (seen.insert(m.value("event", "") + "/" + f.value("sessionUid", "") + "/" + f.at("apiId").dump()).second)
      messages.push_back(std::move(m));
  }
  ASSERT_FALSE(messages.empty());

  std::vector<std::string> flows, ads, levels, funnel;
  for (const json& m : messages) {
    const std::string event = m.at("event");
    const json& f = m.at("data");
    if (event == "z_sdk_flow_data") {
      flows.push_back(f.value("aFrom", "") + ">" + f.value("aTo", ""));
    } else if (event == "z_sdk_ads_data") {
      ads.push_back(std::to_string(f.at("type$").get<int>()) + ":" + f.at("adWhere$").get<std::string>());
    } else if (event == "z_sdk_level_data") {
      levels.push_back(std::to_string(f.at("currentLevel$").get<int>()) + ":" +
                       std::to_string(f.at("status$").get<int>()));
    } else if (event == "z_sdk_funnel_data") {
      funnel.push_back(f.at("funnelName$").get<std::string>() + ":" + f.at("action").get<std::string>());
    }
  }
  // Scenes as the flow steps name them (a level is "PlayLevel"): menu to level 0, the next level by
  // "LoadingLevel", home by "Loading" to the menu.
  for (const char* step :
       {"GameStart>PlayLevel", "PlayLevel>LoadingLevel", "LoadingLevel>PlayLevel", "PlayLevel>Loading", "Loading>Menu"})
    EXPECT_NE(std::find(flows.begin(), flows.end(), step), flows.end()) << step;
  // Rewarded (2): the revive and the doubled coins; interstitial (1): leaving by next and by home.
  EXPECT_EQ(ads, (std::vector<std::string>{"2:WatchReward", "2:Adsx2Coin", "1:Finish", "1:Pause"}));
  // Level 1 (0 + 1) passed, level 2 left by home (a fail); one funnel step for the pass.
  EXPECT_EQ(levels, (std::vector<std::string>{"1:1", "2:0"}));
  EXPECT_EQ(funnel, (std::vector<std::string>{"LevelFunnel:PassLevel1"}));
}

}  // namespace

namespace {

// Level 4's sample fight up to the bat's second hit (a stomp at 65.8 s), then the player stands under
// the bat until a volley kills them, is revived at the checkpoint by a rewarded video and waits there.
std::string BatFightWithADeath() {
  std::ifstream sample(std::string(TAVRO_SOURCE_DIR) + "/docs/samples/Level4.input");
  std::string script = "0.30s click ConsentDialog/Panel/Main/Consent\n";
  const std::regex timed(R"(^([0-9.]+)s )");
  for (std::string line; std::getline(sample, line);) {
    std::smatch m;
    if (std::regex_search(line, m, timed) && std::stod(m[1]) > 67.0) break;
    script += line + "\n";
  }
  return script +
         "67.0s release MoveRight\n67.0s release Jump\n67.0s press MoveLeft\n68.6s release MoveLeft\n"
         "78.5s click HUD/Panels/RevivePanel/Window/MiddleArea/Watch\n"
         "81.0s click AdMediation/FullScreen/Close\n"
         "82.5s quit\n";
}

TEST_F(GameLoop, ADeathInTheBossFightAndARevivedPlayerLeaveTheBossItsHitsAndNoTarget) {
  const fs::path data = DataDir("boss");
  std::ofstream(dir / "boss.input") << BatFightWithADeath();
  ASSERT_EQ(Run(data, "--level 4 --input " + (dir / "boss.input").string() + " --dump " + (dir / "boss.json").string()),
            0)
      << ReadFile(data / "run.log");
  const json d = json::parse(ReadFile(dir / "boss.json"));
  const json& events = d.at("events");
  ASSERT_EQ(Count(events, "PlayerController.OnPlayerDead"), 1) << "the bat's volley did not kill the player";
  EXPECT_EQ(Count(events, "PlayerController.OnKillBoss"), 0);
  // Revived by the video at the checkpoint, out of the arena: the bat keeps both hits and has no target.
  EXPECT_EQ(d.at("ui").at("panels"), json::array());
  EXPECT_TRUE(d.at("player").at("alive"));
  EXPECT_NEAR(d.at("player").at("position")[0].get<double>(), 97.5, 0.01);
  EXPECT_EQ(d.at("world").at("checkpointsReached"), json::array({"Checkpoint1"}));
  const json bosses = d.at("world").at("bosses");
  ASSERT_EQ(bosses.size(), 1u);
  EXPECT_EQ(bosses[0].at("kind"), "BossEvilBat");
  EXPECT_EQ(bosses[0].at("health"), 4) << "six hits, two taken before the death";
  EXPECT_FALSE(bosses[0].at("arenaHasPlayer"));
}

}  // namespace
