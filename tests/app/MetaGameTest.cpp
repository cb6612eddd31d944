// The meta game headless: docs/samples/MetaGame.input buys a pack, unlocks a skin by ads, spins the
// wheel for coins and for an ad, claims a gift and a daily reward, opens the board of level 0 and
// switches settings; its stored results and the SDK's resource and ad messages at the collector. And
// runs killed (SIGKILL, nothing saved at a quit) in the middle of a purchase, then started again: a
// paid spin's prize is offered exactly once, and watched skin ads keep their count.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/CollectorProcess.h"
#include "tests/app/HeadlessRuns.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Testing::CaptureOutput;
using Testing::CollectorProcess;
using Testing::ReadFile;

constexpr const char* kConsent = "1.8s click ConsentDialog/Panel/Main/Consent\n";
constexpr const char* kSkinAds = "Canvas/Panels/SkinCollectionPanel/Window/List/Viewport/Content/Skin2/Ads";

class MetaGame : public Testing::HeadlessRunTest {
 protected:
  fs::path Script(const std::string& name, const std::string& text) {
    const fs::path file = dir / (name + ".input");
    std::ofstream(file) << text;
    return file;
  }
  /// A run paced at wall-clock speed whose whole log (--verbose) goes to `log`; SIGKILLed once
  /// `killWhen(log text)` holds (checked every 50 ms, at most `limitSeconds`). Whether it was killed.
  bool RunAndKill(const fs::path& data, const fs::path& script, const fs::path& log,
                  const std::function<bool(const std::string&)>& killWhen, double limitSeconds = 60) {
    const pid_t pid = fork();
    if (pid == 0) {
      const std::string cmd =
          "exec " + Command(data, "--realtime --verbose --input " + script.string()) + " >" + log.string() + " 2>&1";
      execl("/bin/sh", "sh", "-c", cmd.c_str(), nullptr);
      _exit(127);
    }
    bool killed = false;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < limitSeconds) {
      if (waitpid(pid, nullptr, WNOHANG) == pid) return false;  // ended by itself
      if (killWhen(ReadFile(log))) {
        kill(pid, SIGKILL);
        killed = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!killed) kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return killed;
  }
  /// The stored settings as the next start finds them (a run of two frames).
  json StoredSettings(const fs::path& data) {
    EXPECT_EQ(Run(data, "--scene Init --frames 2 --dump " + (dir / "settings.json").string()), 0)
        << ReadFile(data / "run.log");
    return json::parse(ReadFile(dir / "settings.json")).at("settings");
  }
  static json Record(const json& settings, const std::string& key) {
    return json::parse(settings.at(key).get<std::string>());
  }
};

TEST_F(MetaGame, TheSampleStoresEveryPurchaseAndTheSettings) {
  const fs::path data = DataDir("sample");
  std::vector<json> messages;
  {
    CollectorProcess collector(dir / "collector.db");
    ASSERT_FALSE(collector.url.empty()) << "the collector did not start";
    ASSERT_EQ(Run(data, std::string("--input ") + TAVRO_SOURCE_DIR + "/docs/samples/MetaGame.input --dump " +
                            (dir / "meta.json").string() + " --analytics-url " + collector.url),
              0)
        << ReadFile(data / "run.log");
    // What the quit kept goes out with the next start's first flush.
    ASSERT_EQ(Run(data, "--scene EngineTest --seconds 20 --analytics-url " + collector.url), 0)
        << ReadFile(data / "run.log");
    std::istringstream lines(
        CaptureOutput(std::string(COLLECTOR_BINARY) + " export --jsonl --db " + (dir / "collector.db").string()));
    std::set<std::string> seen;  // delivery is at least once
    for (std::string line; std::getline(lines, line);) {
      if (line.empty()) continue;
      json m = json::parse(line);
      const json& f = m.at("data");
      if (seen.insert(m.value("event", "") + "/" + f.value("sessionUid", "") + "/" + f.at("apiId").dump()).second)
        messages.push_back(std::move(m));
    }
  }
  const json d = json::parse(ReadFile(dir / "meta.json"));
  EXPECT_EQ(d.at("scene"), "Menu");
  EXPECT_EQ(d.at("ui").at("panels"), json::array()) << "the back key closed the map, info and settings panels";
  const json& s = d.at("settings");
  // Settings switched off and stored.
  EXPECT_EQ(s.at("AudioHandler.Music"), 0);
  EXPECT_EQ(s.at("VibrationHandler.Vibrate"), 0);
  EXPECT_FALSE(s.contains("AudioHandler.SFX") && s.at("AudioHandler.SFX") == 0);
  // Skin 2 unlocked by its three ads and chosen.
  const json skins = Record(s, "prkey_skin_collection");
  EXPECT_EQ(skins.at("currentSkin"), 2);
  EXPECT_EQ(skins.at("skins").at(2).at("adsReached"), 3);
  EXPECT_TRUE(skins.at("skins").at(2).at("isUnlock"));
  // Gift 1 taken, the daily reward of day 1, both spins' prizes claimed (none pending), the board.
  EXPECT_EQ(Record(s, "prkey_gift").at("currentGift"), 1);
  EXPECT_EQ(s.at("MY_REWARD_KEY"), 25);
  EXPECT_FALSE(s.contains("wheel_pending_prize"));
  EXPECT_TRUE(s.contains("prkey_level_leader_board0"));
  const json resource = Record(s, "prkey_highest_level_Resource");
  EXPECT_EQ(d.at("gameData").at("coin"), resource.at("coin"));

  // The SDK's resource and ad messages.
  std::vector<std::string> ads, resources;
  std::map<std::string, int> net;  // gains less spends per currency
  for (const json& m : messages) {
    const json& f = m.at("data");
    if (m.at("event") == "z_sdk_ads_data") {
      ads.push_back(std::to_string(f.at("type$").get<int>()) + ":" + f.at("adWhere$").get<std::string>());
    } else if (m.at("event") == "z_sdk_resource_data") {
      const int flow = f.at("flowType$").get<int>(), amount = f.at("amount").get<int>();
      const std::string currency = f.at("currency$");
      resources.push_back(std::to_string(flow) + ":" + currency + ":" + f.at("itemId").get<std::string>() + ":" +
                          std::to_string(amount));
      net[currency] += flow == 0 ? amount : -amount;
    }
  }
  // The stocks are what the messages add up to (100 coins to start; the fireball pack and the wheel).
  EXPECT_EQ(resource.at("coin"), 100 + net["Coin"]);
  EXPECT_EQ(resource.at("fireball"), net["Fireball"]);
  EXPECT_GE(resource.at("fireball"), 5);
  EXPECT_EQ(ads, (std::vector<std::string>{"2:WatchAds", "2:SkinSlot", "2:SkinSlot", "2:SkinSlot", "2:lucky spin"}));
  for (const char* r :
       {"0:Coin:Reward Gift:50", "0:Coin:Daily:25", "1:Coin:FireBall:60", "0:Fireball:FireBall:5", "1:Coin:Spin:100"})
    EXPECT_NE(std::find(resources.begin(), resources.end(), r), resources.end()) << r;
}

TEST_F(MetaGame, APaidSpinKilledMidSpinOrOnItsPrizeIsOfferedOnceAtTheNextStart) {
  const std::regex spin(R"(Will spin (\d) times)");
  struct Case {
    const char* what;
    double secondsAfterSpinStart;  // the spin takes 5 s a rotation; the prize panel opens 0.5 s after
    bool prizeOpen;
  };
  for (const Case& c : {Case{"mid-spin", 2.0, false}, Case{"prize panel open", -1.0, true}}) {
    SCOPED_TRACE(c.what);
    const fs::path data = DataDir(c.prizeOpen ? "prize" : "spin");
    const fs::path log = dir / (std::string(c.prizeOpen ? "prize" : "spin") + ".log");
    const fs::path script = Script("wheel", std::string(kConsent) +
                                                "2.5s click Canvas/Main/RightColumn/Wheel\n"
                                                "3s click Canvas/Panels/FortuneWheelPanel/Window/SpinCoin\n"
                                                "60s key Escape\n");
    std::chrono::steady_clock::time_point seen{};
    ASSERT_TRUE(RunAndKill(data, script, log, [&](const std::string& text) {
      std::smatch m;
      if (!std::regex_search(text, m, spin)) return false;
      const auto now = std::chrono::steady_clock::now();
      if (seen == std::chrono::steady_clock::time_point{}) seen = now;
      const double wait = c.prizeOpen ? std::stoi(m[1].str()) * 5.0 + 1.5 : c.secondsAfterSpinStart;
      return std::chrono::duration<double>(now - seen).count() >= wait;
    })) << ReadFile(log);
    if (c.prizeOpen) EXPECT_NE(ReadFile(log).find("Prize: "), std::string::npos) << "the wheel had stopped";

    const json stored = StoredSettings(data);
    ASSERT_TRUE(stored.contains("wheel_pending_prize")) << stored.dump();
    const int pending = stored.at("wheel_pending_prize");
    EXPECT_EQ(Record(stored, "prkey_highest_level_Resource").at("coin"), 0) << "the spin was paid";

    // The next start: the wheel offers the prize; claimed once; the wheel reopened offers nothing.
    const json sheets =
        json::parse(ReadFile(std::string(TAVRO_SOURCE_DIR) + "/assets/resources/Sheets/DesignSheets.json"));
    json row;
    for (const json& r : sheets.at("LuckyWheel"))
      if (r.at("id") == pending) row = r;
    ASSERT_FALSE(row.is_null());
    const fs::path again = Script("again",
                                  "2.5s click Canvas/Main/RightColumn/Wheel\n"
                                  "3.5s click Canvas/Panels/FortuneWheelPrizePanel/Window/Claim\n"
                                  "3.7s click Canvas/Panels/FortuneWheelPrizePanel/Window/Claim\n"
                                  "4.5s click Canvas/Panels/FortuneWheelPanel/Window/Close\n"
                                  "5.5s click Canvas/Main/RightColumn/Wheel\n");
    ASSERT_EQ(Run(data, "--input " + again.string() + " --seconds 7 --dump " + (dir / "again.json").string()), 0)
        << ReadFile(data / "run.log");
    const json d = json::parse(ReadFile(dir / "again.json"));
    EXPECT_EQ(d.at("ui").at("panels"), json::array({"FortuneWheelPanel"})) << "offered again after the claim";
    EXPECT_FALSE(d.at("settings").contains("wheel_pending_prize"));
    const json& gameData = d.at("gameData");
    const int quantity = row.at("quantity");
    switch (row.at("itemType").get<int>()) {
      case 0:
        EXPECT_EQ(gameData.at("mushroom"), quantity);
        break;
      case 1:
        EXPECT_EQ(gameData.at("fireball"), quantity);
        break;
      case 3:
        EXPECT_EQ(gameData.at("coin"), quantity);
        break;
      default:
        EXPECT_EQ(gameData.at("coin"), 0);
        break;
    }
  }
}

TEST_F(MetaGame, SkinAdsWatchedBeforeAKillKeepTheirCount) {
  const fs::path data = DataDir("skins");
  const fs::path log = dir / "skins.log";
  const std::string ad = std::string("click ") + kSkinAds + "\n";
  const fs::path script = Script("skins", std::string(kConsent) + "2.5s click Canvas/Main/LeftColumn/Skins\n3s " + ad +
                                              "5.5s click AdMediation/FullScreen/Close\n6s " + ad +
                                              "8.5s click AdMediation/FullScreen/Close\n60s key Escape\n");
  // Killed right after the second ad's reward was stored, the screen still open.
  ASSERT_TRUE(RunAndKill(data, script, log, [](const std::string& text) {
    const std::string reward = "Reward | SkinSlot";
    const std::size_t first = text.find(reward);
    const std::size_t second = first == std::string::npos ? first : text.find(reward, first + 1);
    return second != std::string::npos && text.find("Skins Stored", second) != std::string::npos;
  })) << ReadFile(log);
  const json skins = Record(StoredSettings(data), "prkey_skin_collection");
  EXPECT_EQ(skins.at("skins").at(2).at("adsReached"), 2);
  EXPECT_FALSE(skins.at("skins").at(2).at("isUnlock"));
  // The next start: one more ad unlocks the skin that needs three.
  const fs::path third = Script(
      "third", "2.5s click Canvas/Main/LeftColumn/Skins\n3.5s " + ad + "6s click AdMediation/FullScreen/Close\n");
  ASSERT_EQ(Run(data, "--input " + third.string() + " --seconds 7 --dump " + (dir / "third.json").string()), 0)
      << ReadFile(data / "run.log");
  const json after = Record(json::parse(ReadFile(dir / "third.json")).at("settings"), "prkey_skin_collection");
  EXPECT_EQ(after.at("skins").at(2).at("adsReached"), 3);
  EXPECT_TRUE(after.at("skins").at(2).at("isUnlock"));
}

}  // namespace
