// A headless run of a small level as the program plays it: the sample input script through the
// script player at 1/60 s frames, then the dump's player section.
#include <gtest/gtest.h>

#include <fstream>

#include "app/Dump.h"
#include "app/InputScript.h"
#include "app/ScriptPlayer.h"
#include "engine/res/TiledLevel.h"
#include "game/controller/ControllerModule.h"
#include "tests/game/controller/PlayerWorld.h"

using namespace Tavro;

TEST(HeadlessRun, TheSampleScriptRunsThePlayerIntoTheWallWhereTheNumbersPutIt) {
  Testing::RegisterKinds();
  constexpr double kFrame = 1.0 / 60.0;
  eng::World world{eng::WorldSettings{kFrame}};
  RegisterControllerDiagnostics();
  eng::TiledLevel::RegisterSceneBuilders();
  ASSERT_EQ(eng::TiledLevel::LoadMapAsLevel(std::string(CONTROLLER_MAPS) + "/run.tmj"), "run");
  tavro::app::ScriptPlayer script(
      tavro::app::LoadInputScript(std::string(TAVRO_SOURCE_DIR) + "/docs/samples/player-run.input", kFrame), kFrame);
  double scriptTime = 0;
  long long frame = 0;
  float highest = 0.0f;
  while (scriptTime < 10.0 && script.DeliverDue(world, frame + 1, scriptTime)) {
    world.Tick();
    ++frame;
    scriptTime += kFrame;
    if (auto* p = eng::FindObjectOfType<PlayerController>()) highest = std::max(highest, p->transform()->position().y);
  }
  EXPECT_EQ(frame, 360) << "the quit at 6 s comes before frame 361, which starts at 6 s";

  const nlohmann::ordered_json dump = tavro::app::BuildDump();
  std::ofstream(std::string(TAVRO_BINARY_DIR) + "/player-run-dump.json") << dump.dump(2) << '\n';
  const auto& player = dump["player"];
  ASSERT_TRUE(player.is_object());
  // The wall's face is at x = 20; the small collider is 0.6 wide, centred on the object; its bottom is
  // 0.378 below the object (offset 0.41, height 1.576) and rests exactly on the ground at y = 4.
  EXPECT_NEAR(player["position"][0].get<double>(), 20.0 - 0.3, 1e-4);
  EXPECT_NEAR(player["position"][1].get<double>(), 4.0 + 0.378, 1e-4);
  EXPECT_EQ(player["grounded"], true);
  EXPECT_EQ(player["alive"], true);
  EXPECT_EQ(player["_level"], 1);
  // The hop: 20 units/s up, 35 units/s^2 down, cut by 100 units/s^2 once the button is let go at
  // 2.1 s, so it tops out well under the uncut 20^2 / (2 x 35) = 5.7 units.
  EXPECT_GT(highest, 4.378f + 1.0f);
  EXPECT_LT(highest, 4.378f + 5.72f);
}
