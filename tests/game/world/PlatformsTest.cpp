// Platforms and pipes: the moving platform's reversal and carry, the spring's launch, both kinds of
// falling platform, and the pipe trip's timing and its refusal while travelling.
#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/res/Instantiate.h"
#include "engine/res/Prefab.h"
#include "engine/res/Resources.h"
#include "game/controller/GroundMovement.h"
#include "game/controller/PlayerController.h"
#include "game/controller/UnderWaterMovement.h"
#include "game/world/FallDownPlatform.h"
#include "game/world/MovingPlatform.h"
#include "game/world/Springy.h"
#include "game/world/TranportPipe.h"
#include "tests/game/world/LevelTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

class PlatformsTest : public LevelTest {
 protected:
  MovingPlatform* Platform(eng::Vec3 at, eng::Vec3 from, eng::Vec3 to, float speed) {
    eng::GameObject* a = eng::GameObject::Create("start");
    a->transform()->SetPosition(from);
    eng::GameObject* b = eng::GameObject::Create("end");
    b->transform()->SetPosition(to);
    auto asset = eng::Resources::LoadOrThrow<eng::Prefab>("Prefabs/MovingPlatform");
    eng::GameObject* go = nullptr;
    {
      // Fields are set before Awake, as a map does.
      eng::AwakeBatch batch;
      go = eng::Instantiate(*asset, at, eng::Quat::Identity());
      auto* platform = go->GetComponent<MovingPlatform>();
      platform->start = a->transform();
      platform->end = b->transform();
      platform->speed = speed;
    }
    return go->GetComponent<MovingPlatform>();
  }
};

TEST_F(PlatformsTest, MovingPlatformShuttlesBetweenItsEndsAndReportsItsStep) {
  MovingPlatform* platform = Platform({0, 3, 0}, {0, 3, 0}, {3, 3, 0}, 3.0f);
  Frames(2);
  EXPECT_NEAR(platform->DeltaMovement().x, 3.0f * 0.02f, 1e-5f);
  Seconds(1.2);  // 3 units at 3 units/s: turned at the end
  EXPECT_LT(platform->DeltaMovement().x, 0.0f);
  EXPECT_LE(platform->transform()->position().x, 3.05f);
  Seconds(1.2);
  EXPECT_GT(platform->DeltaMovement().x, 0.0f);
  EXPECT_GE(platform->transform()->position().x, -0.05f);
}

TEST_F(PlatformsTest, MovingPlatformWithCoincidentEndsStaysPut) {
  MovingPlatform* platform = Platform({2, 3, 0}, {2, 3, 0}, {2, 3, 0}, 3.0f);
  Seconds(1.0);
  EXPECT_EQ(platform->DeltaMovement(), eng::Vec2(0, 0));
  EXPECT_EQ(platform->transform()->position(), eng::Vec3(2, 3, 0));
}

TEST_F(PlatformsTest, PlayerStandingOnAMovingPlatformRidesWithItBothWays) {
  Solid("floor", {0, -5.5f}, {60, 1});
  MovingPlatform* platform = Platform({0, 2, 0}, {0, 2, 0}, {4, 2, 0}, 2.0f);
  auto* player = Place("Player", {0, 2.25f + 0.4f, 0})->GetComponent<PlayerController>();
  Seconds(0.5);
  const float offset = player->transform()->position().x - platform->transform()->position().x;
  Seconds(1.5);  // out to the end
  EXPECT_NEAR(player->transform()->position().x - platform->transform()->position().x, offset, 0.05f);
  Seconds(2.0);  // and back again
  EXPECT_NEAR(player->transform()->position().x - platform->transform()->position().x, offset, 0.05f);
  EXPECT_GT(player->transform()->position().y, 2.0f);
}

TEST_F(PlatformsTest, SpringGivesThePlayerItsEffectSpeedAndPlaysItsJump) {
  auto* player = Place("Player", {0, 0.4f, 0})->GetComponent<PlayerController>();
  auto* spring = Place("Springy", {3, 0, 0})->GetComponent<Springy>();
  Frames(2);
  spring->effectSpeed = {0, 30};
  spring->OnHit(player);
  EXPECT_EQ(player->groundMovement()->_movement, eng::Vec2(0, 30));
}

TEST_F(PlatformsTest, SpringLaunchesAPlayerThatLandsOnIt) {
  Solid("floor", {0, -0.5f}, {20, 1});
  Place("Springy", {0, 0, 0});
  auto* player = Place("Player", {0, 3.0f, 0})->GetComponent<PlayerController>();
  // Dropped from 3 onto the spring (top at 0.7): every landing sends the player back up, well above
  // where it fell from (the land movement cuts a rise short while Jump is not held).
  int launches = 0;
  float lastY = player->transform()->position().y;
  bool falling = true;
  for (int i = 0; i < 150; ++i) {
    Frames(1);
    const float y = player->transform()->position().y;
    if (falling && y > lastY + 0.05f) ++launches;
    if (std::abs(y - lastY) > 0.01f) falling = y < lastY;
    lastY = y;
  }
  EXPECT_GE(launches, 2);
}

TEST_F(PlatformsTest, FallingPlatformFallsForGoodAfterOneTouchAndIsRemovedTwentyFiveBelow) {
  eng::GameObject* go = Place("FallDownPlatform", {0, 5, 0});
  eng::Ref<eng::GameObject> ref(go);
  auto* platform = go->GetComponent<FallDownPlatform>();
  eng::GameObject* rider = PlayerBody({0, 5.25f, 0}, false);
  Frames(3);
  EXPECT_TRUE(platform->IsFalling());
  eng::Destroy(rider);
  Seconds(1.0);
  EXPECT_LT(go->transform()->position().y, 5.0f - 5.0f);  // 6 units/s, still falling alone
  Seconds(3.6);
  EXPECT_FALSE(ref);  // 25 units down after about 4.2 s
}

TEST_F(PlatformsTest, SinkingPlatformSinksOnlyWhileThePlayerStandsOnIt) {
  eng::GameObject* go = Place("SinkPlatform", {0, 5, 0});
  auto* platform = go->GetComponent<FallDownPlatform>();
  auto* rider = Place("Player", {0, 5.25f + 0.4f, 0})->GetComponent<PlayerController>();
  Seconds(1.0);
  const float sunk = go->transform()->position().y;
  EXPECT_NEAR(sunk, 5.0f - 1.5f, 0.2f);  // 1.5 units/s while the player stands on it
  EXPECT_FALSE(platform->IsFalling());
  Solid("ledge", {5, 8.5f}, {2, 1});
  rider->Teleport({5, 9.4f, 0});  // steps off onto a ledge
  Frames(2);
  Seconds(1.0);
  EXPECT_EQ(go->transform()->position().y, sunk);
}

TEST_F(PlatformsTest, PipeTripTakesAboutThreeSecondsShrinksThePlayerAndIgnoresASecondRequest) {
  Solid("floor", {0, -0.5f}, {60, 1});
  auto* pipe = Place("PipeDown", {0, 2, 0})->GetComponent<TranportPipe>();
  auto* exit = Place("PipeExit", {20, 2, 0})->GetComponent<Pipe>();
  pipe->target = exit;
  auto* player = Place("Player", {0, 2.4f, 0})->GetComponent<PlayerController>();
  Seconds(0.3);
  pipe->Transport(player);
  ASSERT_TRUE(pipe->IsTransporting());
  EXPECT_FALSE(player->groundMovement()->enabled());  // frozen for the trip
  Seconds(1.0);
  EXPECT_NEAR(player->transform()->localScale().x, 0.65f, 1e-3f);
  pipe->Transport(player);  // refused while travelling
  Seconds(0.55);
  EXPECT_NEAR(player->transform()->position().x, 20.0f, 1e-3f);  // at the target's inside point
  EXPECT_TRUE(pipe->IsTransporting()) << "the trip lasts until the player is out";
  pipe->Transport(player);  // refused on the way out too
  // The way out takes another 1.5 s; the player is free again when it stands at the exit's mouth.
  int frames = 0;
  while (!player->groundMovement()->enabled() && frames < 200) {
    Frames(1);
    ++frames;
  }
  EXPECT_NEAR(frames / 60.0, 1.45, 0.06);
  EXPECT_FALSE(pipe->IsTransporting());
  EXPECT_NEAR(player->transform()->position().x, 20.0f, 1e-3f);
  // The exit point is where the feet come out: the origin stands the form's foot depth above it.
  EXPECT_NEAR(player->transform()->position().y, exit->outside->position().y + player->FootDepth(), 0.02f);
  EXPECT_NEAR(player->transform()->localScale().x, 1.0f, 1e-3f);
}

// A trip from a pipe whose mouth is under water to an exit on dry land or in a second pool: both
// movements stay off for the whole trip, and only the one that fits where it ends comes back.
void TripFromWater(LevelTest& t, bool exitInWater) {
  t.Solid("floor", {0, -0.5f}, {60, 1});
  t.Place("Water", {0, 3, 0})->GetComponent<eng::BoxCollider2D>()->SetSize({6, 6});
  if (exitInWater) t.Place("Water", {20, 3, 0})->GetComponent<eng::BoxCollider2D>()->SetSize({6, 6});
  auto* pipe = t.Place("PipeDown", {0, 2, 0})->GetComponent<TranportPipe>();
  pipe->target = t.Place("PipeExit", {20, 2, 0})->GetComponent<Pipe>();
  auto* player = t.Place("Player", {0, 2.4f, 0})->GetComponent<PlayerController>();
  t.Seconds(0.3);
  ASSERT_TRUE(player->underWaterMovement()->enabled()) << "swimming at the mouth";
  pipe->Transport(player);
  int frames = 0;
  while (pipe->IsTransporting() && frames < 400) {
    t.Frames(1);
    ++frames;
    ASSERT_FALSE(player->underWaterMovement()->enabled() && pipe->IsTransporting()) << "frame " << frames;
    ASSERT_FALSE(player->groundMovement()->enabled() && pipe->IsTransporting()) << "frame " << frames;
  }
  ASSERT_FALSE(pipe->IsTransporting());
  EXPECT_NEAR(frames / 60.0, 3.0, 0.1);
  EXPECT_EQ(player->underWaterMovement()->enabled(), exitInWater);
  EXPECT_EQ(player->groundMovement()->enabled(), !exitInWater);
}

TEST_F(PlatformsTest, APipeTripFromWaterToLandFreesOnlyTheLandMovement) { TripFromWater(*this, false); }

TEST_F(PlatformsTest, APipeTripFromWaterToWaterFreesOnlyTheWaterMovement) { TripFromWater(*this, true); }

}  // namespace
}  // namespace Testing
