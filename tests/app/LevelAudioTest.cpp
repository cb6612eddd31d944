// What a level run asks of the sound device, headless: every shipped level with a sample script
// starts its theme's looping song, and every coin taken requests the coin sound.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json ReadJson(const fs::path& path) {
  std::ifstream in(path);
  return json::parse(in, nullptr, false);
}

/// Level numbers with both a map and a sample script, ascending.
std::vector<int> ScriptedLevels() {
  const std::regex name(R"(Level(0|[1-9][0-9]*)\.input)");
  std::vector<int> levels;
  for (const auto& entry : fs::directory_iterator(TAVRO_SOURCE_DIR "/docs/samples")) {
    std::smatch m;
    const std::string file = entry.path().filename().string();
    if (std::regex_match(file, m, name) &&
        fs::exists(fs::path(TAVRO_SOURCE_DIR "/assets/levels") / ("Level" + m[1].str() + ".tmj")))
      levels.push_back(std::stoi(m[1].str()));
  }
  std::sort(levels.begin(), levels.end());
  return levels;
}

struct LevelMusic {
  std::string song;  ///< "" when the map has no background
  bool bossArena = false;
};

/// The song a level names: its background object's `AudioWrapper.musicClip` property, else the
/// `musicClip` of the AudioWrapper on that background's prefab; and whether it has a boss arena.
LevelMusic MusicOf(int level) {
  const json map = ReadJson(fs::path(TAVRO_SOURCE_DIR "/assets/levels") / ("Level" + std::to_string(level) + ".tmj"));
  LevelMusic out;
  std::string& song = out.song;
  std::function<void(const json&)> walk = [&](const json& layers) {
    for (const auto& layer : layers) {
      if (layer.contains("layers")) walk(layer["layers"]);
      for (const auto& obj : layer.value("objects", json::array())) {
        const std::string kind = obj.value("class", obj.value("type", ""));
        if (kind == "BossZone") out.bossArena = true;
        if (kind.rfind("Background", 0) != 0 || !song.empty()) continue;
        for (const auto& p : obj.value("properties", json::array()))
          if (p.value("name", "") == "AudioWrapper.musicClip") song = p.value("value", "");
        if (!song.empty()) continue;
        const json prefab = ReadJson(fs::path(TAVRO_SOURCE_DIR "/assets/resources/Prefabs") / (kind + ".json"));
        for (const auto& c : prefab.value("components", json::array()))
          if (c.value("kind", "") == "AudioWrapper") song = c["fields"].value("musicClip", "");
      }
    }
  };
  if (map.is_object()) walk(map.value("layers", json::array()));
  return out;
}

class LevelAudio : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("tavro-level-audio-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_P(LevelAudio, TheLevelPlaysItsSongAndEveryCoinTakenIsHeard) {
  const std::string level = std::to_string(GetParam());
  const fs::path dump = dir / "dump.json";
  const std::string cmd = std::string(TAVRO_BINARY) + " --headless --seed 1 --data-dir " + (dir / "data").string() +
                          " --level " + level + " --input " + TAVRO_SOURCE_DIR + "/docs/samples/Level" + level +
                          ".input --dump " + dump.string() + " >" + (dir / "run.log").string() + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const json d = ReadJson(dump);
  ASSERT_TRUE(d.is_object() && d.contains("audio")) << "no audio section in " << dump;
  const json& audio = d["audio"];
  ASSERT_EQ(audio["device"], "null");

  const LevelMusic music = MusicOf(GetParam());
  ASSERT_FALSE(music.song.empty()) << "Level" << level << " names no song (no background with an AudioWrapper)";
  const json& songs = audio["songsStarted"];
  ASSERT_FALSE(songs.empty()) << "Level" << level << " started no music";
  EXPECT_EQ(songs[0], music.song);
  // A run to the castle crosses the boss arena: its song takes over, and the level's comes back
  // once the boss is killed.
  if (music.bossArena) {
    const auto boss = std::find(songs.begin(), songs.end(), "Audio/MusicBoss");
    ASSERT_NE(boss, songs.end()) << "Level" << level << ": the boss song never started";
    bool killed = false;
    for (const auto& e : d["events"]) killed |= e["name"] == "PlayerController.OnKillBoss";
    if (killed)
      EXPECT_NE(std::find(boss, songs.end(), music.song), songs.end()) << "the level's song did not come back";
  }

  int coinsTaken = 0;
  for (const auto& e : d["events"])
    if (e["name"] == "OnCoinChanged" && e["args"][0].get<int>() > 0) ++coinsTaken;
  ASSERT_GT(coinsTaken, 0) << "the sample script takes no coin";
  EXPECT_EQ(audio["sounds"].value("Audio/EatCoin", 0), coinsTaken) << "a coin was taken in silence";
  EXPECT_GE(audio["sounds"].value("Audio/Jump", 0), 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelAudio, ::testing::ValuesIn(ScriptedLevels()),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Level" + std::to_string(info.param);
                         });

}  // namespace
