// The grab hand (alternating punches, range, walls, volumes passed through, enemies) and the magnet.
#include <gtest/gtest.h>

#include "game/controller/HandEquipment.h"
#include "game/controller/Magnet.h"
#include "game/enemies/AGroundMonster.h"
#include "tests/game/controller/PlayerWorld.h"

using namespace Tavro;
using namespace Testing;

namespace {
// A player already wearing the hand, standing at the given x with its feet at height 4. The hands
// pointer is borrowed from the player's equipment, so it is good only as long as w lives.
struct Equipped {
  PlayerWorld w;
  HandEquipment* hands = nullptr;
  Equipped(const char* map, float x) : w(map) {
    w.Settle();
    PlaceFeet(w.player, x, 4.0f);
    w.Frames(2);
    w.player->ActiveHand(true);
    hands = w.player->handEquipment.get();
  }
  // Both events are queued before the one frame that runs, so they arrive together: the punch gets
  // a click, and the button isn't left held for later frames.
  void Tap() {
    w.Press(InputType::Punch);
    w.Release(InputType::Punch);
    w.Frames(1);
  }
  float HandX(Hand* h) const { return h->transform()->position().x; }
};
}  // namespace

TEST(GrabHand, EquippingSwapsShootForPunchAndTapsAlternateTheHands) {
  Equipped e("ground.tmj", 8.0f);
  InputSystem* input = InputSystem::Instance();
  EXPECT_TRUE(e.hands->gameObject()->activeSelf());
  EXPECT_FALSE(input->GetInputComponent(InputType::Shoot)->gameObject()->activeSelf());
  EXPECT_TRUE(input->GetInputComponent(InputType::Punch)->gameObject()->activeSelf());
  EXPECT_TRUE(e.w.player->animator->GetBool("EquipHand"));

  e.Tap();
  EXPECT_TRUE(e.hands->rightHand->isPunching());
  EXPECT_FALSE(e.hands->leftHand->isPunching());
  e.Tap();
  EXPECT_TRUE(e.hands->leftHand->isPunching());
  e.Tap();  // both busy: ignored, but the next hand still switches
  // The flag flips on each tap: the right hand's punch sets it, the left hand's clears it, and the
  // ignored third tap sets it again.
  EXPECT_TRUE(e.hands->punchLeftHandNext());
  // A hit drops the hand and gives the Shoot button back.
  e.w.player->Upgrade(false);
  e.w.Frames(100);
  e.w.player->Dead();
  EXPECT_FALSE(e.hands->gameObject()->activeSelf());
  EXPECT_TRUE(input->GetInputComponent(InputType::Shoot)->gameObject()->activeSelf());
}

TEST(GrabHand, APunchTravelsFiveUnitsInTwoTenthsOfASecondAndComesBack) {
  Equipped e("ground.tmj", 8.0f);
  Hand* hand = e.hands->rightHand.get();
  const float rest = e.HandX(hand);
  float furthest = rest;
  e.Tap();
  for (int i = 0; i < 10; ++i) {
    // Sampled before each step, because Tap has already run the punch's first frame. The extra
    // sample after the loop catches the position left by the last step.
    furthest = std::max(furthest, e.HandX(hand));
    e.w.Frames(1);
  }
  furthest = std::max(furthest, e.HandX(hand));
  EXPECT_NEAR(furthest - rest, 5.0f, 1e-3f);
  // With the tap's frame and the loop's ten, this makes 19 frames of 0.02 s, or 0.38 s, for the
  // whole trip out and back.
  e.w.Frames(8);
  EXPECT_FALSE(hand->isPunching());
  EXPECT_NEAR(e.HandX(hand), rest, 1e-4f);
}

TEST(GrabHand, APunchStopsAtAWallAndPassesThroughACheckpoint) {
  {
    Equipped e("ground.tmj", 27.0f);  // the wall at x = 30
    Hand* hand = e.hands->rightHand.get();
    float furthest = 0.0f;
    e.Tap();
    for (int i = 0; i < 10; ++i) {
      furthest = std::max(furthest, e.HandX(hand));
      e.w.Frames(1);
    }
    // An unhindered punch from about 27 would reach about 32. Ending between 29 and 30 shows that
    // the wall stopped it, and that it did get there.
    EXPECT_LT(furthest, 30.0f);
    EXPECT_GT(furthest, 29.0f);
  }
  {
    Equipped e("items.tmj", 7.0f);  // the checkpoint volume at x = 10
    Hand* hand = e.hands->rightHand.get();
    const float rest = e.HandX(hand);
    float furthest = rest;
    e.Tap();
    // Eleven samples cover the same frames as ten plus the trailing one in the test above. The
    // full 5 units lead from about 7 to 12, past the volume at 10.
    for (int i = 0; i < 11; ++i) {
      furthest = std::max(furthest, e.HandX(hand));
      e.w.Frames(1);
    }
    EXPECT_NEAR(furthest - rest, 5.0f, 1e-3f);
  }
}

TEST(GrabHand, APunchKillsTheFirstEnemyItTouchesAsIfShot) {
  Equipped e("enemies.tmj", 9.0f);  // the walker at x = 12
  auto* walker = e.w.Find("walker")->GetComponent<AGroundMonster>();
  // The walker is 3 units away, inside the 5-unit reach.
  e.Tap();
  e.w.Frames(12);
  EXPECT_TRUE(walker->IsDead());
  EXPECT_EQ(e.w.player->level(), 1);
}

TEST(Magnet, PullsCoinsWithinItsRadiusAndShrinksThemToHalfSize) {
  PlayerWorld w{"items.tmj"};
  w.Settle();
  PlaceFeet(w.player, 50.0f, 4.0f);
  eng::GameObject* near = w.Find("coinNear");
  eng::GameObject* far = w.Find("coinFar");
  ASSERT_TRUE(near && far);
  w.player->ActiveMagnet(true);
  eng::Transform* magnet = w.player->magnet->transform();
  const float d0 = eng::Vec3::Distance(near->transform()->position(), magnet->position());
  const eng::Vec3 farAt = far->transform()->position();
  // The later checks subtract from this distance, so a changed map or magnet position stops the
  // test here.
  ASSERT_NEAR(d0, 4.9f, 0.01f);
  w.Frames(1);
  EXPECT_NEAR(eng::Vec3::Distance(near->transform()->position(), magnet->position()), d0 - 0.25f, 1e-3f);
  EXPECT_NEAR(near->transform()->localScale().z, 0.995f, 1e-5f);
  EXPECT_EQ(far->transform()->position(), farAt) << "beyond the radius and the coin's own size";
  w.Frames(5);
  // Six frames in all since the magnet came on: the scale is 1 - 0.03 = 0.97, and the distance is
  // 4.9 - 1.5 = 3.4.
  EXPECT_NEAR(near->transform()->localScale().z, 1.0f - 6 * 0.005f, 1e-4f);
  EXPECT_NEAR(eng::Vec3::Distance(near->transform()->position(), magnet->position()), d0 - 6 * 0.25f, 1e-3f);
  // Death drops the magnet.
  w.player->ForceDead(true);
  EXPECT_FALSE(w.player->magnet->gameObject()->activeSelf());
}
