// The shipped levels: each loads, and its sample input script plays it from the start to the castle.
// Every docs/samples/Level<N>.input that has an assets/levels/Level<N>.tmj is played, so a new level
// and its script are covered as soon as both land. Set TAVRO_LEVEL_TRACE=1 to print the player's
// position ten times a second while a script runs.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/InputScript.h"
#include "app/ScriptPlayer.h"
#include "engine/core/Diagnostics.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/res/ObjectPool.h"
#include "engine/res/TiledLevel.h"
#include "game/controller/PlayerController.h"
#include "game/data/GameDataHandler.h"
#include "game/enemies/CanonBullet.h"
#include "game/world/Canon.h"
#include "game/world/Pickups.h"
#include "game/world/ReviveMilestone.h"
#include "game/world/WorldModule.h"
#include "tests/game/controller/PlayerWorld.h"
#include "tests/game/world/LevelTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

constexpr double kFrame = 1.0 / 60.0;

/// The level numbers N with both docs/samples/LevelN.input and assets/levels/LevelN.tmj, ascending.
std::vector<int> ScriptedLevels() {
  namespace fs = std::filesystem;
  const std::regex name(R"(Level(0|[1-9][0-9]*)\.input)");
  std::vector<int> levels;
  for (const auto& entry : fs::directory_iterator(TAVRO_SOURCE_DIR "/docs/samples")) {
    std::smatch m;
    const std::string file = entry.path().filename().string();
    if (!std::regex_match(file, m, name)) continue;
    if (fs::exists(fs::path(TAVRO_SOURCE_DIR "/assets/levels") / ("Level" + m[1].str() + ".tmj")))
      levels.push_back(std::stoi(m[1].str()));
  }
  std::sort(levels.begin(), levels.end());
  return levels;
}

class LevelPlaythrough : public LevelTest, public ::testing::WithParamInterface<int> {
 protected:
  void TearDown() override {
    eng::Input::Reset();
    LevelTest::TearDown();
  }
};

TEST_P(LevelPlaythrough, SampleScriptPlaysTheLevelFromStartToCastle) {
  const int level = GetParam();
  const std::string name = "Level" + std::to_string(level);
  auto script = tavro::app::LoadInputScript(TAVRO_SOURCE_DIR "/docs/samples/" + name + ".input", kFrame);
  tavro::app::ScriptPlayer input(std::move(script), kFrame);
  // As in `tavro --headless --level N --input ...`: the random source is seeded with 1, the first
  // frame runs before the level, and the level is built at the end of that frame.
  eng::Random::InitState(1);
  double scriptTime = 0;
  long long frame = 0;
  input.DeliverDue(*world, frame + 1, scriptTime);
  world->Tick();
  ++frame;
  scriptTime += kFrame;
  eng::GameObject* root = eng::TiledLevel::BuildMap(TAVRO_SOURCE_DIR "/assets/levels/" + name + ".tmj");
  ASSERT_NE(root, nullptr);
  auto* player = eng::FindObjectOfType<PlayerController>();
  ASSERT_NE(player, nullptr);
  const int placedCoins = static_cast<int>(eng::FindObjectsOfType<StableCoin>().size());
  EXPECT_GT(placedCoins, 10);

  const bool trace = std::getenv("TAVRO_LEVEL_TRACE") != nullptr;
  const int coinsBefore = GameDataHandler::Instance()->GetCoin();
  // Coins paid for shots leave the purse on the way (a boss fight may pay for a few): counted, so
  // that every coin taken still shows.
  int spent = 0;
  const auto spending = GameDataHandler::OnCoinChanged.Add([&spent](int delta) {
    if (delta < 0) spent -= delta;
  });
  eng::Ref<PlayerController> alive(player);
  // A run that stands still for 8 s (stuck, or dead without a revive) has failed.
  float lastX = player->transform()->position().x;
  long long lastMove = 0;
  while (finishes == 0 && frame < 60 * 300 && frame - lastMove < 60 * 8) {
    input.DeliverDue(*world, frame + 1, scriptTime);
    world->Tick();
    ++frame;
    scriptTime += kFrame;
    if (!alive) break;
    const eng::Vec3 p = alive->transform()->position();
    if (std::abs(p.x - lastX) > 0.05f) {
      lastX = p.x;
      lastMove = frame;
    }
    if (trace && frame % 6 == 0) std::printf("TRACE %.3f %.3f %.3f %d\n", scriptTime, p.x, p.y, alive->level());
  }
  GameDataHandler::OnCoinChanged.Remove(spending);
  ASSERT_EQ(finishes, 1) << name << ": the script did not reach the castle";
  ASSERT_TRUE(alive);
  EXPECT_TRUE(alive->endGame());
  RegisterWorldDiagnostics();
  const nlohmann::json section = eng::Diagnostics::Collect("world");
  EXPECT_EQ(section["castleReached"], true);
  // A run to the castle passes every checkpoint of the level.
  EXPECT_EQ(section["checkpointsReached"].size(), eng::FindObjectsOfType<ReviveMilestone>(true).size());
  const int collected = GameDataHandler::Instance()->GetCoin() - coinsBefore + spent;
  // Every placed coin taken is in the purse (struck coin tiles add theirs on top).
  const int taken = placedCoins - section["coinsLeft"].get<int>();
  EXPECT_GT(taken, 0);
  EXPECT_GE(collected, taken);
  EXPECT_GT(collected, 0) << "no coin was picked up on the way";
  std::printf("%s: finished after %.1f s with %d coins\n", name.c_str(), scriptTime, collected);

  // Every cannon ball made is flying (taken from its pool, active) or back in its pool: a ball that
  // ended on the way (stomped, burst on a wall, timed out) is never left out of both.
  std::set<const void*> templates;
  int fired = 0;
  for (Canon* canon : eng::FindObjectsOfType<Canon>(true)) {
    templates.insert(canon->bulletPrefab.get());
    fired += canon->ShotsFired();
  }
  int ballsTaken = 0, ballsFree = 0;
  for (const void* key : templates) {
    ballsTaken += eng::ObjectPool::Current().ActiveCount(key);
    ballsFree += eng::ObjectPool::Current().FreeCount(key);
  }
  const auto made = eng::FindObjectsOfType<CanonBullet>(true);
  const auto flying = eng::FindObjectsOfType<CanonBullet>();
  EXPECT_EQ(ballsTaken + ballsFree, static_cast<int>(made.size())) << name << ": a cannon ball left its pool for good";
  EXPECT_EQ(ballsTaken, static_cast<int>(flying.size())) << name << ": a spent cannon ball was never given back";
  std::printf("%s: %d cannon shots, %zu balls made, %d flying\n", name.c_str(), fired, made.size(), ballsTaken);
}

/// Every checkpoint of every scripted level, as (level, index of the checkpoint in the map's order).
std::vector<std::pair<int, int>> ScriptedCheckpoints() {
  std::vector<std::pair<int, int>> out;
  for (int level : ScriptedLevels()) {
    std::ifstream in(TAVRO_SOURCE_DIR "/assets/levels/Level" + std::to_string(level) + ".tmj");
    const nlohmann::json map = nlohmann::json::parse(in, nullptr, false);
    int count = 0;
    // Class "ReviveMilestone" in any object layer, groups included.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& layers) {
      if (!layers.is_array()) return;
      for (const auto& layer : layers) {
        if (layer.contains("layers")) walk(layer["layers"]);
        for (const auto& obj : layer.value("objects", nlohmann::json::array()))
          if (obj.value("class", obj.value("type", "")) == "ReviveMilestone") ++count;
      }
    };
    if (map.is_object()) walk(map.value("layers", nlohmann::json::array()));
    for (int i = 0; i < count; ++i) out.emplace_back(level, i);
  }
  return out;
}

class LevelCheckpoint : public LevelTest, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void TearDown() override {
    eng::Input::Reset();
    LevelTest::TearDown();
  }
};

TEST_P(LevelCheckpoint, APlayerRevivedAtTheCheckpointStandsOnTheFloor) {
  const std::string name = "Level" + std::to_string(GetParam().first);
  eng::GameObject* root = eng::TiledLevel::BuildMap(TAVRO_SOURCE_DIR "/assets/levels/" + name + ".tmj");
  ASSERT_NE(root, nullptr);
  auto* player = eng::FindObjectOfType<PlayerController>();
  auto milestones = eng::FindObjectsOfType<ReviveMilestone>();
  ASSERT_NE(player, nullptr);
  const auto index = static_cast<std::size_t>(GetParam().second);
  ASSERT_LT(index, milestones.size());
  // The map's order (the scene keeps the objects in the order they were built).
  std::sort(milestones.begin(), milestones.end(), [](ReviveMilestone* a, ReviveMilestone* b) {
    return a->transform()->position().x < b->transform()->position().x;
  });
  const eng::Vec3 checkpoint = milestones[index]->transform()->position();
  // Walk in from three units before the checkpoint; the floor is where the walking feet are.
  Frames(2);
  player->Teleport({checkpoint.x - 3.0f, checkpoint.y, 0.0f});
  Seconds(0.5);
  ASSERT_TRUE(player->controller2DHelper->IsGrounded()) << name;
  const float floorY = Feet(player);
  eng::Input::Post({eng::InputEvent::Kind::ButtonDown, "MoveRight", {}, 0});
  for (int i = 0; i < 300 && !player->CanRevive(); ++i) Frames(1);
  ASSERT_TRUE(player->CanRevive()) << name << ": the checkpoint was not reached";
  // Die at a run, and let go of the key while dead.
  Seconds(0.3);
  player->ForceDead(false);
  eng::Input::Post({eng::InputEvent::Kind::ButtonUp, "MoveRight", {}, 0});
  Seconds(3);
  player->Revive();
  EXPECT_NEAR(Feet(player), floorY, 1e-3f) << name << ": revived with the feet off the floor";
  Seconds(1);
  EXPECT_TRUE(player->controller2DHelper->IsGrounded()) << name;
  EXPECT_NEAR(Feet(player), floorY, 1e-3f) << name << ": the revived player sank or fell";
  EXPECT_NEAR(player->transform()->position().x, checkpoint.x, 1e-3f) << name << ": the run went on after the revival";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelPlaythrough, ::testing::ValuesIn(ScriptedLevels()),
                         [](const ::testing::TestParamInfo<int>& p) { return "Level" + std::to_string(p.param); });
INSTANTIATE_TEST_SUITE_P(Levels, LevelCheckpoint, ::testing::ValuesIn(ScriptedCheckpoints()),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& p) {
                           return "Level" + std::to_string(p.param.first) + "_Checkpoint" +
                                  std::to_string(p.param.second);
                         });

}  // namespace
}  // namespace Testing
