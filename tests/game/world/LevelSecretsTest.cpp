// The shipped levels' side ways, played with the real player and buttons: Level1's pipe down to the
// coin room and the up-pipe back, and the grab hand and magnet its item tiles release.
#include <cmath>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/res/TiledLevel.h"
#include "game/controller/Controller2DHelper.h"
#include "game/controller/HandEquipment.h"
#include "game/controller/Magnet.h"
#include "game/controller/PlayerController.h"
#include "game/world/Pickups.h"
#include "game/world/TranportPipe.h"
#include "tests/game/controller/PlayerWorld.h"
#include "tests/game/world/LevelTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

class Level1Secrets : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    ASSERT_NE(eng::TiledLevel::BuildMap(TAVRO_SOURCE_DIR "/assets/levels/Level1.tmj"), nullptr);
    player = eng::FindObjectOfType<PlayerController>();
    ASSERT_NE(player, nullptr);
    Frames(2);
  }
  void TearDown() override {
    eng::Input::Reset();
    LevelTest::TearDown();
  }
  void Down(const char* button) { eng::Input::Post({eng::InputEvent::Kind::ButtonDown, button, {}, 0}); }
  void Up(const char* button) { eng::Input::Post({eng::InputEvent::Kind::ButtonUp, button, {}, 0}); }
  /// The pipe object of the map with that name.
  TranportPipe* PipeNamed(const std::string& name) {
    for (TranportPipe* pipe : eng::FindObjectsOfType<TranportPipe>())
      if (pipe->gameObject()->name == name) return pipe;
    return nullptr;
  }
  /// Runs frames until the pipe has started and then finished a trip (false past `limit` frames).
  bool TripThrough(TranportPipe* pipe, int limit = 600) {
    int frames = 0;
    while (!pipe->IsTransporting() && frames++ < limit) Frames(1);
    while (pipe->IsTransporting() && frames++ < limit) Frames(1);
    return frames < limit;
  }
  template <class F>
  int FramesUntil(F done, int limit) {
    for (int i = 1; i <= limit; ++i) {
      Frames(1);
      if (done()) return i;
    }
    return -1;
  }
  /// Puts the player down at x, a little above `floorY`, and lets it land.
  void StandAt(float x, float floorY) {
    PlaceFeet(player, x, floorY + 0.05f);
    Seconds(0.4);
  }

  PlayerController* player = nullptr;
};

// 1. down the pipe: the feet come out on the top of the room's pipe, not inside it;
// 2. left along the room floor into the up-pipe: back out on the top of the return pipe.
TEST_F(Level1Secrets, APipeTripEndsWithTheFeetOnTheExitFloorBothWays) {
  TranportPipe* down = PipeNamed("PipeToRoom");
  TranportPipe* up = PipeNamed("PipeBack");
  ASSERT_NE(down, nullptr);
  ASSERT_NE(up, nullptr);
  ASSERT_TRUE(down->target && up->target);
  const float downTop = down->transform()->position().y;  // the pipes' points sit on their tops
  StandAt(down->transform()->position().x, downTop);
  ASSERT_TRUE(player->controller2DHelper->IsGrounded());
  Down("GoDown");
  Frames(1);
  Up("GoDown");
  ASSERT_TRUE(TripThrough(down)) << "the down-pipe trip did not start or end";
  const eng::Vec3 roomExit = down->target->outside->position();
  EXPECT_NEAR(player->transform()->position().x, roomExit.x, 1e-3f);
  EXPECT_NEAR(Feet(player), roomExit.y, 0.06f) << "the trip ended with the feet off the pipe's top";
  const float landed = Feet(player);
  Seconds(0.5);
  EXPECT_TRUE(player->controller2DHelper->IsGrounded());
  EXPECT_NEAR(Feet(player), landed, 0.06f) << "the player was pushed out of the floor after the trip";

  // Walk off the room's pipe and on along the floor into the up-pipe's mouth.
  Down("MoveLeft");
  const bool entered = FramesUntil([&] { return up->IsTransporting(); }, 60 * 10);
  Up("MoveLeft");
  ASSERT_TRUE(entered) << "walking left through the room never reached the up-pipe";
  ASSERT_TRUE(TripThrough(up));
  const eng::Vec3 back = up->target->outside->position();
  EXPECT_NEAR(player->transform()->position().x, back.x, 1e-3f);
  EXPECT_NEAR(Feet(player), back.y, 0.06f);
  Seconds(0.5);
  EXPECT_TRUE(player->controller2DHelper->IsGrounded());
  EXPECT_NEAR(Feet(player), back.y, 0.06f);
  EXPECT_NEAR(player->transform()->position().x, back.x, 1e-3f) << "the player walked on after the trip";
}

struct TileItem {
  const char* tile;  // the item tile's object in Level1, found by its prefab's item kind
  float x;           // the tile's column centre
  bool hand;         // a grab hand (else a magnet)
  float side;        // the side the jump comes from: -1 left of the tile, +1 right of it
};

class Level1TileItems : public Level1Secrets, public ::testing::WithParamInterface<TileItem> {};

// Strike the tile from below, step back and jump at the released item from beside the tile: the
// touch takes it (the hand grows the player and equips the hand; the magnet, its ad badge hidden,
// equips the magnet at once).
TEST_P(Level1TileItems, TheReleasedItemIsTakenByJumpingIntoIt) {
  const TileItem item = GetParam();
  const float floorY = 2.0f;
  // The walker near the magnet is not part of this: it would walk into the player.
  if (eng::GameObject* walker = eng::GameObject::Find("Walker1")) walker->SetActive(false);
  ASSERT_TRUE(eng::FindObjectsOfType<HandItem>().empty() && eng::FindObjectsOfType<MagnetItem>().empty())
      << "an item shows before its tile is struck";
  StandAt(item.x, floorY);
  Down("Jump");
  Seconds(0.3);
  Up("Jump");
  Seconds(1.2);
  eng::Component* released = nullptr;
  if (item.hand) {
    auto shown = eng::FindObjectsOfType<HandItem>();
    ASSERT_EQ(shown.size(), 1u) << item.tile << ": the strike released no hand";
    released = shown[0];
  } else {
    auto shown = eng::FindObjectsOfType<MagnetItem>();
    ASSERT_EQ(shown.size(), 1u) << item.tile << ": the strike released no magnet";
    if (shown[0]->goAds) shown[0]->goAds->SetActive(false);
    released = shown[0];
  }
  const eng::Vec3 at = released->transform()->position();
  EXPECT_NEAR(at.x, item.x, 1e-3f);
  EXPECT_GT(at.y - 0.45f, 6.0f - 1e-3f) << item.tile << ": the item sits inside its tile";
  eng::Ref<eng::Component> alive(released);

  // From 1.6 units beside the tile (clear of its neighbours), a held jump towards it goes up beside
  // the tile and into the item.
  const char* towards = item.side < 0 ? "MoveRight" : "MoveLeft";
  StandAt(item.x + 1.6f * item.side, floorY);
  Down(towards);
  Down("Jump");
  const int frames = FramesUntil([&] { return !alive || alive->gameObject()->IsDestroyed(); }, 90);
  Up("Jump");
  Up(towards);
  ASSERT_GT(frames, 0) << item.tile << ": the jump never touched the item";
  if (item.hand) {
    EXPECT_EQ(player->level(), 2) << "the hand grows the player";
    ASSERT_TRUE(player->handEquipment);
    EXPECT_TRUE(player->handEquipment->gameObject()->activeSelf()) << "the hand is equipped";
  } else {
    ASSERT_TRUE(player->magnet);
    EXPECT_TRUE(player->magnet->gameObject()->activeSelf()) << "the magnet is equipped";
  }
}

INSTANTIATE_TEST_SUITE_P(Level1, Level1TileItems,
                         ::testing::Values(TileItem{"ItemTileHand", 27.5f, true, -1.0f},
                                           TileItem{"ItemTileMagnet", 31.5f, false, 1.0f}),
                         [](const ::testing::TestParamInfo<TileItem>& p) { return std::string(p.param.tile); });

}  // namespace
}  // namespace Testing
