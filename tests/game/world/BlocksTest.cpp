// Tiles and bricks: the item tile gives once, the invisible tile, the multi-coin box, bump versus
// break, and the enemy sweep at x +- 0.5 above a struck block.
#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/data/GameDataHandler.h"
#include "game/enemies/MovingOnGroundMonster.h"
#include "game/world/BasicBrick.h"
#include "game/world/InvisibleTile.h"
#include "game/world/ItemTile.h"
#include "game/world/MultiCoinBox.h"
#include "game/world/Pickups.h"
#include "tests/game/world/LevelTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

int Coins() { return GameDataHandler::Instance()->GetCoin(); }

// The highest y an object reaches over `frames` frames.
float PeakY(LevelTest& test, eng::GameObject* go, int frames, void (LevelTest::*step)(int)) {
  float peak = go->transform()->position().y;
  for (int i = 0; i < frames; ++i) {
    (test.*step)(1);
    peak = std::max(peak, go->transform()->position().y);
  }
  return peak;
}

TEST_F(LevelTest, ItemTileReleasesOneItemAndAddsOneCoinHoweverOftenStruck) {
  eng::GameObject* tile = Place("ItemTile", {0, 3, 0});
  auto* itemTile = tile->GetComponent<ItemTile>();
  eng::GameObject* coin = tile->transform()->Find("Item")->gameObject();
  EXPECT_FALSE(coin->activeSelf());  // hidden until struck
  const int before = Coins();
  itemTile->OnHit();
  itemTile->OnHit();
  EXPECT_EQ(Coins(), before + 1);
  EXPECT_TRUE(itemTile->GetHit());
  EXPECT_EQ(tile->GetComponent<eng::SpriteRenderer>()->sprite, "tiles/item_used");
  EXPECT_TRUE(coin->activeSelf());
  eng::Ref<eng::GameObject> released(coin);
  EXPECT_NEAR(PeakY(*this, tile, 30, &LevelTest::Frames), 4.0f, 0.02f);  // the bump: up one unit and back
  Seconds(0.3);
  EXPECT_NEAR(tile->transform()->position().y, 3.0f, 1e-4f);
  EXPECT_FALSE(released);  // the released coin is only a visual and goes after its animation
  itemTile->OnHit();
  EXPECT_EQ(Coins(), before + 1);
}

TEST_F(LevelTest, InvisibleTileIsHiddenAndPassableUntilStruckFromBelow) {
  auto* tile = Place("InvisibleTile", {0, 3, 0})->GetComponent<InvisibleTile>();
  auto* look = tile->GetComponent<eng::SpriteRenderer>();
  EXPECT_FALSE(look->enabled());
  EXPECT_FALSE(tile->IsActive());
  tile->OnHit();
  EXPECT_TRUE(look->enabled());
  EXPECT_TRUE(tile->IsActive());
}

TEST_F(LevelTest, MultiCoinBoxGivesFiveCoinsShowsTheUsedLookFromTheFifthAndThenNothing) {
  eng::GameObject* box = Place("MultiCoinBox", {0, 3, 0});
  auto* coins = box->GetComponent<MultiCoinBox>();
  auto* look = box->GetComponent<eng::SpriteRenderer>();
  const int before = Coins();
  for (int strike = 1; strike <= 5; ++strike) {
    SCOPED_TRACE(strike);
    coins->OnHit();
    EXPECT_EQ(Coins(), before + strike);
    EXPECT_EQ(look->sprite, strike == 5 ? "tiles/coin_box_used" : "tiles/coin_box");
    EXPECT_EQ(box->GetComponentsInChildren<Coin>().size(), 1u);  // a visual coin per strike
    Seconds(0.6);
  }
  coins->OnHit();
  EXPECT_EQ(Coins(), before + 5);
  Frames(6);
  EXPECT_NEAR(box->transform()->position().y, 3.0f, 1e-4f);  // no bump either
  EXPECT_EQ(coins->time, 0);
}

TEST_F(LevelTest, SmallPlayerBumpsABrickAndTallPlayerBreaksIt) {
  eng::GameObject* go = Place("BasicBrick", {0, 3, 0});
  auto* brick = go->GetComponent<BasicBrick>();
  for (int strike = 0; strike < 2; ++strike) {  // bumps as often as struck
    brick->OnHit(false);
    // Out-quadratic over the whole 0.45 s: the top of the bump comes a third of the way in.
    EXPECT_NEAR(PeakY(*this, go, 27, &LevelTest::Frames), 4.0f, 0.02f);
    EXPECT_NEAR(go->transform()->position().y, 3.0f, 1e-4f);
  }
  brick->OnHit(true);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_FALSE(go->IsDestroyed());  // deactivated, not destroyed: the registry keeps its entry
}

TEST_F(LevelTest, StruckBlocksKillEnemiesStandingWithinTheProbesAtXPlusMinusHalf) {
  struct Case {
    const char* block;
    float enemyX;
    float enemyWidth;
    bool dies;
  } cases[] = {
      {"BasicBrick", 0.5f, 0.85f, true},
      {"BasicBrick", -0.5f, 0.85f, true},
      {"ItemTile", 0.3f, 0.85f, true},
      {"MultiCoinBox", -0.7f, 0.85f, true},
      {"BasicBrick", 0.0f, 0.4f, false},  // on the centre line, clear of both
                                          // probes
      {"BasicBrick", 1.2f, 0.85f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.block << " x " << c.enemyX << " width " << c.enemyWidth);
    eng::GameObject* block = Place(c.block, {10, 3, 0});
    eng::GameObject* enemy = Place("Walker", {10 + c.enemyX, 3.5f, 0});
    auto* walker = enemy->GetComponent<MovingOnGroundMonster>();
    walker->SetEnabled(false);
    walker->BoxCollider()->SetSize({c.enemyWidth, 1.0f});
    if (auto* brick = block->GetComponent<BasicBrick>()) {
      brick->OnHit(false);
    } else {
      block->GetComponent<ItemTile>()->OnHit();
    }
    EXPECT_EQ(walker->IsDead(), c.dies);
    eng::Destroy(block);
    eng::Destroy(enemy);
    Frames(1);
  }
}

}  // namespace
}  // namespace Testing
