// Pictures of the shipped levels: each level is rendered with the software renderer at a place that
// shows what it is about, into <build>/screenshots/Level<N>.png.
#include <filesystem>

#include "app/Window.h"
#include "engine/core/Transform.h"
#include "engine/res/TiledLevel.h"
#include "game/controller/PlayerController.h"
#include "tests/game/world/LevelTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

struct Shot {
  int level;
  float playerX;  // where the player is put for the picture
  float playerY;
};

class LevelScreenshot : public LevelTest, public ::testing::WithParamInterface<Shot> {};

TEST_P(LevelScreenshot, LevelRendersWithItsArt) {
  const Shot shot = GetParam();
  const std::string name = "Level" + std::to_string(shot.level);
  eng::TiledLevel::BuildMap(TAVRO_SOURCE_DIR "/assets/levels/" + name + ".tmj");
  auto* player = eng::FindObjectOfType<PlayerController>();
  ASSERT_NE(player, nullptr);
  Seconds(0.5);
  player->Teleport({shot.playerX, shot.playerY, 0});
  Seconds(1.5);
  const std::filesystem::path dir = std::filesystem::path(TAVRO_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(dir);
  const std::string file = (dir / (name + ".png")).string();
  ASSERT_TRUE(tavro::app::RenderScreenshot(*world, file));
  EXPECT_GT(std::filesystem::file_size(file), 20000u);  // a picture, not a blank page
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelScreenshot,
                         ::testing::Values(Shot{0, 40.5f, 5.4f}, Shot{1, 14.0f, 2.4f}, Shot{2, 20.0f, 2.4f}),
                         [](const ::testing::TestParamInfo<Shot>& shotInfo) {
                           return "Level" + std::to_string(shotInfo.param.level);
                         });

}  // namespace
}  // namespace Testing
