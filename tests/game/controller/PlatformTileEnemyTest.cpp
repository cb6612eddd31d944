// Contact rules of the raycast body: one-way and moving platforms, hidden tiles and bricks struck
// from below, stomps, enemy touches and "Enemy"-tagged objects without an enemy component.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/enemies/AGroundMonster.h"
#include "game/world/ItemTile.h"
#include "game/world/MovingPlatform.h"
#include "tests/game/controller/PlayerWorld.h"

using namespace Tavro;
using namespace Testing;

// Each test builds its own PlayerWorld from a small map, puts the player's feet at a chosen spot
// and reads the contact flags, level or position that result. Some let whole frames run with
// buttons posted, so gravity, input and enemies take part. Others call Move directly, which tries
// a single step at a given speed without ticking the world. Where a test covers two variants it
// builds a fresh world for each, because a strike, a kill or a lost level would carry over.
TEST(Platforms, JumpingUpThroughAOneWayPlatformIsNotBlockedAndLandsOnIt) {
  PlayerWorld w{"platforms.tmj"};
  w.Settle();
  PlaceFeet(w.player, 10.0f, 4.0f);  // under the platform (x 8.5..11.5, y 6.5..7)
  w.Frames(2);
  w.Press(InputType::Jump);
  bool ceiling = false;
  float top = 0.0f;
  for (int i = 0; i < 120; ++i) {
    if (i == 30) w.Release(InputType::Jump);  // at the top: no second jump from the platform
    w.Frames(1);
    ceiling = ceiling || w.body->IsCeilinged();
    top = std::max(top, Feet(w.player));
  }
  EXPECT_FALSE(ceiling);
  EXPECT_GT(top, 7.0f);
  EXPECT_TRUE(w.body->IsGrounded());
  EXPECT_NEAR(Feet(w.player), 7.0f, 1e-3f) << "landed on the one-way platform";
}

TEST(Platforms, WalkingIntoTheSideOfAOneWayPlatformIsNotBlocked) {
  PlayerWorld w{"platforms.tmj"};
  w.Settle();
  const float half = w.body->boxCollider->size().x * 0.5f;
  // Starts with the body 0.01 short of the platform's left face at x = 8.5. The ten moves below
  // each cover 5 * 0.02 = 0.1, one unit in all, which takes the whole body past that face unless
  // something blocks it.
  PlaceFeet(w.player, 8.5f - half - 0.01f, 6.0f);  // body overlaps the platform's height
  for (int i = 0; i < 10; ++i) w.player->Move({5.0f, 0.0f});
  EXPECT_FALSE(w.body->IsWallAhead());
  EXPECT_GT(LeftEdge(w.player), 8.5f);
  // While the side rays touch it, a downward hit on it neither lands nor pushes the body.
  const float feet = Feet(w.player);
  w.player->Move({1.0f, -1.0f});
  // The speed of -1 over a 0.02 s step is a drop of 0.02, so the full drop shows that the platform
  // neither stopped nor lifted the body.
  EXPECT_NEAR(Feet(w.player), feet - 0.02f, 1e-4f);
  EXPECT_FALSE(w.body->IsGrounded()) << "keeps the previous (airborne) value";
}

TEST(Platforms, StandingOnAMovingPlatformCarriesTheBodyByItsLastStep) {
  PlayerWorld w{"platforms.tmj"};
  auto* mover = w.Find("mover")->GetComponent<MovingPlatform>();
  ASSERT_NE(mover, nullptr);
  w.Frames(2);
  const eng::Vec3 m = mover->transform()->position();
  PlaceFeet(w.player, m.x, 6.0f);
  w.Frames(10);
  ASSERT_TRUE(w.body->IsGrounded());
  for (int i = 0; i < 20; ++i) {
    // Must be read before the tick: the tick replaces it with the platform's next step, while the
    // player is moved by this one.
    const eng::Vec2 carried = mover->DeltaMovement();  // the platform's step before the player's
    const float x = w.player->transform()->position().x;
    w.Frames(1);
    EXPECT_NEAR(w.player->transform()->position().x - x, carried.x, 1e-4f) << i;
  }
  // Guards the loop above, which would also pass with a platform at rest, since both sides would
  // then be zero.
  EXPECT_GT(std::fabs(mover->DeltaMovement().x), 0.0f);
}

TEST(Tiles, AHiddenTileIsStruckFromBelowButPassedSidewaysAndFromAbove) {
  {
    PlayerWorld w{"tiles.tmj"};
    auto* tile = w.Find("hidden")->GetComponent<ItemTile>();
    ASSERT_FALSE(tile->IsActive());
    w.Settle();
    PlaceFeet(w.player, 8.5f, 4.0f);
    w.Frames(2);
    w.Press(InputType::Jump);
    float head = 0.0f;
    bool ceiling = false;
    for (int i = 0; i < 60; ++i) {
      w.Frames(1);
      // Keeps the highest point the collider's top reaches over the whole jump, so an overshoot in
      // a single frame would still be caught.
      head = std::max(head, w.body->boxCollider->bounds().max().y);
      if (w.body->IsCeilinged()) {
        ceiling = true;
        w.Release(InputType::Jump);
      }
    }
    EXPECT_TRUE(ceiling);
    EXPECT_LE(head, 7.0f + 1e-3f) << "the rise stops at the tile's bottom (y = 7)";
    EXPECT_TRUE(tile->GetHit());
    EXPECT_TRUE(tile->IsActive());
  }
  {
    // A new world is needed because the strike above switched the tile on, and this half needs it
    // still inactive.
    PlayerWorld w{"tiles.tmj"};
    w.Settle();
    const float half = w.body->boxCollider->size().x * 0.5f;
    // Feet at 6.8 put the body across the tile's bottom at y = 7, so an active tile would stand in
    // its way.
    PlaceFeet(w.player, 8.0f - half - 0.01f, 6.8f);  // beside the tile
    for (int i = 0; i < 10; ++i) w.player->Move({5.0f, 0.0f});
    EXPECT_GT(LeftEdge(w.player), 8.0f) << "walked through the inactive tile";
    PlaceFeet(w.player, 8.5f, 8.2f);  // above it
    w.Frames(30);
    EXPECT_NEAR(Feet(w.player), 4.0f, 1e-3f) << "fell through it to the ground";
  }
}

TEST(Tiles, ABrickStruckFromBelowBumpsForASmallPlayerAndBreaksForATallOne) {
  for (bool tall : {false, true}) {
    PlayerWorld w{"tiles.tmj"};
    eng::GameObject* brick = w.Find("brick");
    w.Settle();
    // Upgrade takes the player from level 1 to level 2; the small case stays at level 1.
    if (tall) w.player->Upgrade(false);
    PlaceFeet(w.player, 14.5f, 4.0f);
    w.Frames(2);
    w.Press(InputType::Jump);
    w.FramesUntil([&] { return w.body->IsCeilinged(); }, 60);
    // The check comes one frame after the contact, so the break need not show in the very frame of
    // the hit.
    w.Frames(1);
    EXPECT_EQ(brick->activeSelf(), !tall) << (tall ? "tall" : "small");
  }
}

namespace {
// A bare harmful object: tagged "Enemy", on the enemy layer, with no enemy component.
eng::GameObject* Spike(eng::Vec2 at, eng::Vec2 size) {
  auto* go = eng::GameObject::Create("Spike");
  go->tag = "Enemy";
  // Layer 6 is also half of the pair (6, 7) whose collisions are switched off while the player
  // blinks, so a spike touched during a blink would not be a fair test.
  go->SetLayer(6);
  go->transform()->SetPosition({at.x, at.y, 0});
  go->AddComponent<eng::BoxCollider2D>()->SetSize(size);
  return go;
}
}  // namespace

TEST(Enemies, AStompKillsTheWalkerAndBouncesWithoutTheButton) {
  PlayerWorld w{"enemies.tmj"};
  auto* walker = w.Find("walker")->GetComponent<AGroundMonster>();
  ASSERT_NE(walker, nullptr);
  ASSERT_TRUE(walker->canBeKillWhenJumpOn);
  w.Frames(30);  // the blink-free start: no cool-down
  const eng::Vec3 at = walker->transform()->position();
  // Half a unit above the walker's top leaves the player falling when they meet, which makes the
  // contact a stomp and not a side touch.
  PlaceFeet(w.player, at.x, walker->BoxCollider()->bounds().max().y + 0.5f);
  const int frames = w.FramesUntil([&] { return walker->IsDead(); }, 60);
  ASSERT_GT(frames, 0);
  EXPECT_FALSE(w.body->IsJumpOnEnemy()) << "consumed by the land movement";
  // No button is pressed in this test, so an upward speed this high can come only from the bounce.
  EXPECT_GT(w.land->_movement.y, 15.0f) << "the full jump speed, the button untouched";
  EXPECT_EQ(w.player->level(), 1);
}

TEST(Enemies, DuringTheCoolDownAStompLeavesBothSidesAlone) {
  PlayerWorld w{"enemies.tmj"};
  auto* walker = w.Find("walker")->GetComponent<AGroundMonster>();
  w.Frames(5);
  // Set by hand instead of through a hit or a mushroom, so the level stays at 1 for the check at
  // the end.
  w.player->deadCooldown = true;
  const eng::Vec3 at = walker->transform()->position();
  PlaceFeet(w.player, at.x, walker->BoxCollider()->bounds().max().y + 0.3f);
  w.Frames(20);
  EXPECT_FALSE(walker->IsDead());
  EXPECT_EQ(w.player->level(), 1);
}

TEST(Enemies, RunningIntoAWalkerKillsASmallPlayerAndAnInvincibleOneKillsIt) {
  for (bool godlike : {false, true}) {
    PlayerWorld w{"enemies.tmj"};
    auto* walker = w.Find("walker")->GetComponent<AGroundMonster>();
    w.Settle(30);
    if (godlike) w.player->TransformGod(false);
    // Saved before the run, because the effect is compared with the height the walker had while
    // alive.
    const float walkerY = walker->transform()->position().y;
    PlaceFeet(w.player, 10.5f, 4.0f);
    w.Press(InputType::MoveRight);
    // Stops at whichever side dies first, so one loop serves both cases; the two checks below tell
    // which it was.
    w.FramesUntil([&] { return walker->IsDead() || w.player->level() == 0; }, 200);
    EXPECT_EQ(walker->IsDead(), godlike);
    EXPECT_EQ(w.player->level(), godlike ? 1 : 0);
    if (godlike) {
      // The head-stomp effect half a unit above the enemy.
      eng::GameObject* effect = nullptr;
      for (auto* p : eng::FindObjectsOfType<eng::ParticleSystem>())
        if (p->gameObject()->name == "FX_Actions_JumpHeadEnemy") effect = p->gameObject();
      ASSERT_NE(effect, nullptr);
      EXPECT_NEAR(effect->transform()->position().y, walkerY + 0.5f, 1e-3f) << "where the walker stood when hit";
    }
  }
}

TEST(Enemies, AnEnemyTaggedObjectHurtsOnTheRightAndBelowButBlocksOnTheLeft) {
  // Each offset places a 0.5 wide box against the player at (10, 6). Right: centre 10.56, near
  // face 10.31. Below: centre 5.75, top face 6.0, level with the feet. Left: centre 9.4, near face
  // 9.65.
  struct Case {
    const char* where;
    eng::Vec2 offset;  // from the player's feet centre
    bool dies;
  } cases[] = {
      {"right", {0.56f, 0.8f}, true},  // within the 0.02 reach of a still body
      {"below", {0.0f, -0.25f}, true},
      {"left", {-0.6f, 0.8f}, false},
  };
  for (const Case& c : cases) {
    PlayerWorld w{"ground.tmj"};
    w.Settle(30);
    PlaceFeet(w.player, 10.0f, 6.0f);
    Spike({10.0f + c.offset.x, 6.0f + c.offset.y}, {0.5f, 0.5f});
    const float x = w.player->transform()->position().x;
    // The speed comes from the sign of the offset: left moves at -5, below moves at -2, and right
    // stays at zero, so that hit has to be found by a body at rest.
    w.player->Move({c.offset.x < 0 ? -5.0f : 0.0f, c.offset.y < 0 ? -2.0f : 0.0f});
    EXPECT_EQ(w.player->level() == 0, c.dies) << c.where;
    if (!c.dies) {
      EXPECT_TRUE(w.body->IsWallAhead()) << c.where;
      // The face is at 10 - 0.6 + 0.25 = 9.65. The step asked for is 5 * 0.02 = 0.1, so the body
      // moves but is cut short there.
      EXPECT_NEAR(LeftEdge(w.player), 9.65f, 1e-4f) << "stopped at the object's face";
      EXPECT_LT(w.player->transform()->position().x, x);
    }
  }
}

TEST(Enemies, ALavaBallVolumeHitsAPlayerThatIsNotInvincible) {
  for (bool godlike : {false, true}) {
    PlayerWorld w{"ground.tmj"};
    w.Settle(30);
    if (godlike) w.player->TransformGod(false);
    auto* ball = eng::GameObject::Create("LavaBall");
    ball->tag = "LavaFireBall";
    ball->transform()->SetPosition(w.player->transform()->position() + eng::Vec3(0, 0.5f, 0));
    ball->AddComponent<eng::BoxCollider2D>()->SetIsTrigger(true);
    // The ball is created on top of the player, so no movement is needed; the frames give the
    // trigger contact time to be reported.
    w.Frames(2);
    EXPECT_EQ(w.player->level(), godlike ? 1 : 0) << godlike;
  }
}
