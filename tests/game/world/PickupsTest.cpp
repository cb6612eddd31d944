// Pickups: the walking mushroom, the effects of the flower, star, hand, magnet and bomb on the real
// player, and the placed coin and star taken once.
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/controller/HandEquipment.h"
#include "game/controller/Magnet.h"
#include "game/controller/PlayerController.h"
#include "game/data/GameDataHandler.h"
#include "game/world/ItemTile.h"
#include "game/world/Pickups.h"
#include "tests/game/world/LevelTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

class PickupsTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    Solid("floor", {0, -0.5f}, {40, 1});
  }
  PlayerController* Player(eng::Vec3 at) { return Place("Player", at)->GetComponent<PlayerController>(); }
};

TEST_F(PickupsTest, MushroomRisesThenWalksAtOneAndAHalfTurnsAtWallsAndFallsOffLedges) {
  Solid("wall", {6.5f, 1.5f}, {1, 3});
  Solid("shelf", {-5, 2.5f}, {4, 1});  // the tile stands on a shelf that ends at x = -3
  eng::GameObject* tile = Place("ItemTileMushRoom", {-4, 3.5f, 0});
  auto* mushroom = tile->transform()->Find("Item")->GetComponent<MushRoom>();
  tile->GetComponent<ItemTile>()->OnHit();
  Seconds(0.9);
  EXPECT_FALSE(mushroom->AllowMove());  // still rising out of the tile
  Seconds(0.3);
  ASSERT_TRUE(mushroom->AllowMove());
  Frames(3);
  EXPECT_NEAR(mushroom->GetComponent<eng::Rigidbody2D>()->velocity().x, 1.5f, 1e-4f);
  Seconds(4.0);  // off the shelf, onto the floor, on to the wall at x = 6
  EXPECT_LT(mushroom->transform()->position().y, 1.0f);
  Seconds(3.0);
  EXPECT_EQ(mushroom->CurrentDirection(), -1.0f);
  EXPECT_LT(mushroom->GetComponent<eng::Rigidbody2D>()->velocity().x, -1.4f);
}

TEST_F(PickupsTest, MushroomWalkingOutOfTheLevelIsRemovedBelowMinusThirteen) {
  eng::GameObject* go = Place("BoosterMushRoom", {19.5f, 0.5f, 0});
  auto* mushroom = go->GetComponent<MushRoom>();
  mushroom->StartMove();
  eng::Ref<eng::GameObject> ref(go);
  Seconds(4.0);
  EXPECT_FALSE(ref);
}

TEST_F(PickupsTest, EachRisingItemAppliesItsEffectToThePlayerItTouches) {
  struct Case {
    const char* tile;
    int level;
    bool godLike, hand, magnet;
    int fireballs;
  } cases[] = {
      {"ItemTileFlower", 2, false, false, false, 5}, {"ItemTileStar", 1, true, false, false, 0},
      {"ItemTileHand", 2, false, true, false, 0},    {"ItemTileMagnet", 1, false, false, true, 0},
      {"ItemTileBomb", 1, false, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tile);
    PlayerController* player = Player({0, 0.4f, 0});
    Seconds(0.3);
    eng::GameObject* tile = Place(c.tile, {0, 3.5f, 0});
    eng::Ref<eng::GameObject> item(tile->transform()->Find("Item")->gameObject());
    // The free magnet: with its ad badge hidden it is taken at once (the badged one is an ad's reward).
    if (auto* free = item->GetComponent<MagnetItem>()) free->goAds->SetActive(false);
    const int fireballs = GameDataHandler::Instance()->GetBomb();
    tile->GetComponent<ItemTile>()->OnHit();
    // The item rises for 1 s; then the player jumps up into it.
    Seconds(1.1);
    EXPECT_TRUE(item);
    player->Teleport({0, 3.0f, 0});
    Seconds(0.5);
    EXPECT_FALSE(item) << "the item is consumed on touch";
    EXPECT_EQ(player->level(), c.level);
    EXPECT_EQ(player->IsGodLike(), c.godLike);
    EXPECT_EQ(player->handEquipment->gameObject()->activeSelf(), c.hand);
    EXPECT_EQ(player->magnet->gameObject()->activeSelf(), c.magnet);
    EXPECT_EQ(GameDataHandler::Instance()->GetBomb() - fireballs, c.fireballs);
    eng::Destroy(player->gameObject());
    eng::Destroy(tile);
    Frames(1);
  }
}

TEST_F(PickupsTest, MagnetWithItsAdBadgeShownWaitsForAnAdAndTwoTouchesInOneStepCountOnce) {
  PlayerController* player = Player({0, 0.4f, 0});
  Seconds(0.3);
  eng::Collider2D* body = player->GetComponent<eng::Collider2D>();
  // The badge shown: the magnet is only for a rewarded ad, and no ad can be shown here.
  auto* magnet = Place("MagnetItem", {5, 1, 0})->GetComponent<MagnetItem>();
  magnet->goAds->SetActive(true);
  magnet->OnTriggerEnter2D(body);
  Frames(1);
  EXPECT_FALSE(player->magnet->gameObject()->activeSelf());
  EXPECT_FALSE(magnet->gameObject()->IsDestroyed());
  // Two touches before the end of the frame (two overlapping colliders): one flower's worth.
  auto* flower = Place("Flower", {5, 1, 0})->GetComponent<Flower>();
  const int fireballs = GameDataHandler::Instance()->GetBomb();
  flower->OnTriggerEnter2D(body);
  flower->OnTriggerEnter2D(body);
  EXPECT_EQ(GameDataHandler::Instance()->GetBomb() - fireballs, 5);
}

TEST_F(PickupsTest, PlacedCoinAndStarAreTakenOnce) {
  PlayerController* player = Player({-5, 0.4f, 0});
  Seconds(0.3);
  eng::GameObject* coin = Place("StableCoin", {2, 1.2f, 0});
  eng::GameObject* star = Place("StableStar", {2, 1.2f, 0});
  const int before = GameDataHandler::Instance()->GetCoin();
  player->Teleport({2, 0.4f, 0});
  Seconds(0.2);
  EXPECT_EQ(GameDataHandler::Instance()->GetCoin(), before + 1);
  EXPECT_FALSE(coin->activeSelf());
  ASSERT_EQ(stars.size(), 1u);
  EXPECT_FALSE(star->activeSelf());
  // Touched again (a second overlap in the same step, or a replayed callback): nothing more.
  coin->GetComponent<StableCoin>()->OnTriggerEnter2D(player->GetComponent<eng::Collider2D>());
  star->GetComponent<StableStar>()->OnTriggerEnter2D(player->GetComponent<eng::Collider2D>());
  EXPECT_EQ(GameDataHandler::Instance()->GetCoin(), before + 1);
  EXPECT_EQ(stars.size(), 1u);
}

}  // namespace
}  // namespace Testing
