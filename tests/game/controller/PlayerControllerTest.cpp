// The player controller at the headless clock (1/60 s frames): hits, the blink cool-down, death and
// fall-out timings, death zones, invincibility, revival at the checkpoint and shots paid per shot.
#include <gtest/gtest.h>

#include "engine/physics/Physics2D.h"
#include "game/data/DesignSheets.h"
#include "game/data/GameDataHandler.h"
#include "game/ui/feedback/MaterialLooks.h"
#include "game/ui/hud/Booster.h"
#include "game/ui/hud/GodLikeUI.h"
#include "game/ui/hud/PanelManager.h"
#include "game/world/Bullet.h"
#include "tests/game/controller/PlayerWorld.h"

using namespace Tavro;
using namespace Testing;

namespace {
// Runs the player through hits, deaths, revivals, shots, pipes and the level's end, and checks
// both the state right after a call and the frame at which a timed routine finishes. Tests that
// measure time pass this frame length to PlayerWorld, so 60 frames are one second and waits round
// up to whole frames. The usual order is to settle the player, call the action or post the button,
// then step until a flag changes and compare the frame count. Many tests first wait for the blink
// to end, because a hit during it is ignored.
constexpr double kHeadless = 1.0 / 60.0;

// Counts OnPlayerDead while the player lives.
struct DeathWatch {
  int count = 0;
  // Stays at -1 until a death is raised, then holds the frame of the latest one.
  int frame = -1;
  // The handler keeps a pointer to this object, so a DeathWatch must not be copied or moved, and
  // must still exist when a death is raised.
  explicit DeathWatch(PlayerController* p) {
    PlayerController::OnPlayerDead.Add(p, [this] {
      ++count;
      frame = eng::Time::frameCount();
    });
  }
};
}  // namespace

TEST(PlayerController, ATallPlayerHitBecomesSmallAndBlinksThroughTheCoolDown) {
  PlayerWorld w{"ground.tmj", kHeadless};
  w.Settle(30);
  w.player->Upgrade(false);
  // Upgrade starts a blink of its own. Without this wait the hits below would fall into that
  // cool-down and cost nothing.
  w.FramesUntil([&] { return !w.player->deadCooldown; }, 200);
  ASSERT_TRUE(w.player->IsSupper());
  ASSERT_TRUE(w.player->goTallRig->activeSelf());

  w.player->Dead();
  w.player->Dead();  // a second hit in the same step costs nothing more
  EXPECT_EQ(w.player->level(), 1);
  EXPECT_TRUE(w.player->goShortRig->activeSelf());
  EXPECT_FALSE(w.player->goTallRig->activeSelf());
  EXPECT_TRUE(w.player->deadCooldown);
  EXPECT_TRUE(eng::Physics2D::GetIgnoreLayerCollision(6, 7));
  // The blink begins with the model hidden, so this holds before a single frame has run.
  EXPECT_FALSE(w.player->goShortMesh->activeSelf());
  // 16 waits of 0.067 s; each ends at the first frame at or past it: 5 frames at 60 frames/s.
  const int frames = w.FramesUntil([&] { return !w.player->deadCooldown; }, 200);
  // 0.067 s is 4.02 frames, so each wait ends on its fifth frame. The blink therefore takes 80
  // frames, about 1.33 s, and not the 1.07 s that 16 * 0.067 gives.
  EXPECT_EQ(frames, 16 * 5);
  EXPECT_TRUE(w.player->goShortMesh->activeSelf());
  EXPECT_FALSE(eng::Physics2D::GetIgnoreLayerCollision(6, 7));
  // The collider is the small one again.
  EXPECT_EQ(w.body->boxCollider->size(), w.player->shortSize);
}

TEST(PlayerController, AMushroomWhileTallKeepsItTallButStillRaisesTheEventAndBlinks) {
  PlayerWorld w{"ground.tmj", kHeadless};
  w.Settle(30);
  int eaten = 0;
  PlayerController::OnEatMushRoom.Add(w.player, [&](eng::Vec3) { ++eaten; });
  w.player->Upgrade(false);
  // Longer than the 80 frames of the first blink, so the cool-down checked at the end must come
  // from the second mushroom.
  w.Frames(100);
  w.player->Upgrade(false);
  EXPECT_EQ(w.player->level(), 2);
  EXPECT_EQ(eaten, 2);
  EXPECT_TRUE(w.player->deadCooldown);
}

TEST(PlayerController, ASmallPlayerHitDiesThroughTheDeathAnimationInThreeSeconds) {
  PlayerWorld w{"ground.tmj", kHeadless};
  w.Settle(30);
  DeathWatch deaths(w.player);
  eng::Animator* anim = w.player->animator.get();
  const int start = eng::Time::frameCount();
  w.player->Dead();
  EXPECT_EQ(w.player->level(), 0);
  // Movement, body and collider are switched off in the same call as the hit, before any frame
  // runs, so neither input nor contacts act on the player during the animation.
  EXPECT_FALSE(w.land->enabled());
  EXPECT_FALSE(w.body->enabled());
  EXPECT_FALSE(w.body->boxCollider->enabled());
  w.Frames(30);
  EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(2).name, "Dead Lock");
  EXPECT_NEAR(w.player->transform()->position().z, -2.5f, 1e-4f);
  // 70 frames, about 1.17 s, after the hit: the second animation state is playing, but the event
  // is still well ahead.
  w.Frames(40);
  EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(2).name, "Dead Fall");
  EXPECT_EQ(deaths.count, 0);
  w.FramesUntil([&] { return deaths.count > 0; }, 300);
  EXPECT_EQ(deaths.count, 1);
  // The event is due 180 frames after the hit, with 2.5 frames of slack for waits that end on
  // whole frames.
  EXPECT_NEAR((deaths.frame - start) / 60.0, 3.0, 2.5 / 60.0);
  EXPECT_FALSE(anim->enabled());
}

TEST(PlayerController, FallingOutDiesAtOnceButWaitsForTheEndOfABlink) {
  {
    PlayerWorld w{"ground.tmj", kHeadless};
    w.Settle(30);
    DeathWatch deaths(w.player);
    w.player->Teleport({38.0f, 2.0f, 0});  // over the pit
    const int frames = w.FramesUntil([&] { return deaths.count > 0; }, 400);
    ASSERT_GT(frames, 0);
    EXPECT_LT(w.player->transform()->position().y, -13.0f);
    // At 50 units/s one frame falls 50 / 60 = 0.83 units. A height between -13.83 and -13 means
    // the death came in the frame that crossed the line.
    EXPECT_GT(w.player->transform()->position().y, -13.0f - 50.0f / 60.0f) << "raised the frame it crossed";
    EXPECT_EQ(w.player->level(), 0);
  }
  {
    PlayerWorld w{"ground.tmj", kHeadless};
    w.Settle(30);
    DeathWatch deaths(w.player);
    w.player->Upgrade(false);
    // One unit above the fall-out line at -13. The 20 frames below take the player past it while
    // the 80-frame blink is still running.
    w.player->Teleport({38.0f, -12.0f, 0});
    w.Frames(20);
    EXPECT_EQ(deaths.count, 0) << "skipped while blinking";
    w.FramesUntil([&] { return !w.player->deadCooldown; }, 200);
    // The fall-out check gets one frame with the cool-down over, and the player, already below the
    // line, dies in it.
    w.Frames(1);
    EXPECT_EQ(deaths.count, 1);
  }
}

TEST(PlayerController, ADeathZoneKillsATallBlinkingPlayerWithTheAnimation) {
  PlayerWorld w{"items.tmj", kHeadless};
  w.Settle(30);
  DeathWatch deaths(w.player);
  w.player->Upgrade(false);
  ASSERT_TRUE(w.player->deadCooldown);
  PlaceFeet(w.player, 40.0f, 4.0f);
  w.Frames(2);
  // From level 2 straight to 0: unlike an ordinary hit, the zone takes no account of the blink and
  // does not stop at the small size.
  EXPECT_EQ(w.player->level(), 0);
  EXPECT_EQ(deaths.count, 0) << "the death routine runs first";
  w.FramesUntil([&] { return deaths.count > 0; }, 300);
  EXPECT_EQ(deaths.count, 1);
}

TEST(PlayerController, StarsExtendInvincibilityBy25AndTheAdRewardBy15Seconds) {
  PlayerWorld w{"ground.tmj", kHeadless};
  w.Settle(30);
  w.player->TransformGod(false);
  EXPECT_TRUE(w.player->IsGodLike());
  EXPECT_FLOAT_EQ(w.player->godlikeDuration(), 25.0f);
  EXPECT_FLOAT_EQ(w.player->animator->GetFloat("PowerMultiply"), 2.0f);
  // The material keyword and the aura are checked after two frames, whereas the state, duration
  // and animator value above are already set when the call returns.
  w.Frames(2);
  EXPECT_TRUE(w.player->godlikeMaterial()->IsKeywordEnabled(kGodLikeKeyword));
  EXPECT_TRUE(w.player->godlikeFX->activeSelf());
  w.Frames(600);  // 10 s
  w.player->TransformGod(false);
  w.player->TransformGod(true);
  // 25 - 10 + 25 + 15 = 55 s left; it ends one second after the count shows 0.
  const int frames = w.FramesUntil([&] { return !w.player->IsGodLike(); }, 60 * 60);
  EXPECT_NEAR(frames / 60.0, 56.0, 2.0 / 60.0);
  EXPECT_FLOAT_EQ(w.player->godlikeCounter(), 0.0f);
  EXPECT_FALSE(w.player->godlikeMaterial()->IsKeywordEnabled(kGodLikeKeyword));
  EXPECT_FLOAT_EQ(w.player->animator->GetFloat("PowerMultiply"), 1.0f);
}

TEST(PlayerController, InvincibilityAfterADeathAndRevivalLastsItsFullLengthAgain) {
  // Die with 20 s of a star used (hit by a death zone, or fallen out), revive, take a new star.
  for (const bool falling : {false, true}) {
    PlayerWorld w{"ground.tmj", kHeadless};
    w.Settle(30);
    w.player->TransformGod(false);
    w.Frames(20 * 60);
    w.player->ForceDead(falling);
    EXPECT_FALSE(w.player->IsGodLike());
    EXPECT_FLOAT_EQ(w.player->godlikeCounter(), 0.0f) << "falling " << falling;
    // 200 frames are about 3.3 s, which outlasts the three-second death routine, so the revival
    // starts from a finished death.
    w.Frames(200);
    w.player->Revive();
    w.FramesUntil([&] { return !w.player->deadCooldown; }, 200);
    w.player->TransformGod(false);
    const int frames = w.FramesUntil([&] { return !w.player->IsGodLike(); }, 60 * 40);
    // A new star gives 25 s plus the second after the count shows 0. If the 5 s left from the
    // first star had survived the death, this would be 31.
    EXPECT_NEAR(frames / 60.0, 26.0, 2.0 / 60.0) << "falling " << falling;
  }
}

TEST(PlayerController, ASecondBlinkKeepsTheProtectionUntilItsOwnEnd) {
  PlayerWorld w{"ground.tmj", kHeadless};
  w.Settle(30);
  w.player->Upgrade(false);
  // Half of the 80-frame blink, so the two blinks overlap for 40 frames.
  w.Frames(40);
  w.player->Upgrade(false);  // a second mushroom half-way through the first blink
  w.Frames(45);              // the first blink would have ended 5 frames ago
  EXPECT_TRUE(w.player->deadCooldown);
  EXPECT_TRUE(eng::Physics2D::GetIgnoreLayerCollision(6, 7));
  w.player->Dead();
  EXPECT_EQ(w.player->level(), 2) << "a hit during the second blink costs nothing";
  const int rest = w.FramesUntil([&] { return !w.player->deadCooldown; }, 200);
  // 35 more frames are expected here: 80 counted from the second mushroom, not from the first.
  EXPECT_EQ(45 + rest, 16 * 5) << "the second blink lasts its full length";
  EXPECT_FALSE(eng::Physics2D::GetIgnoreLayerCollision(6, 7));
  EXPECT_TRUE(w.player->goTallMesh->activeSelf()) << "shown when the last blink ends";
  // 20 frames cover four blink waits of 5 frames, enough for a leftover blink to hide the model
  // again.
  w.Frames(20);
  EXPECT_TRUE(w.player->goTallMesh->activeSelf()) << "no older blink hides it afterwards";
}

TEST(PlayerController, InvincibilityDoublesTheHorizontalSpeed) {
  PlayerWorld w{"ground.tmj"};
  w.Settle();
  const float x0 = w.player->transform()->position().x;
  // Move is called directly with no frames between the two calls, so the positions differ by these
  // two steps and nothing else.
  w.player->Move({1.0f, 0.0f});
  const float plain = w.player->transform()->position().x - x0;
  w.player->TransformGod(false);
  w.player->Move({1.0f, 0.0f});
  // Taking off x0 and the first step leaves the second step alone, which should be twice as long
  // at the same speed.
  EXPECT_NEAR(w.player->transform()->position().x - x0 - plain, 2.0f * plain, 1e-5f);
}

TEST(PlayerController, RevivalPutsTheDeadPlayerSmallAndBlinkingOnTheFloorUnderTheCheckpoint) {
  PlayerWorld w{"items.tmj", kHeadless};
  w.Settle(30);
  EXPECT_FALSE(w.player->CanRevive());
  PlaceFeet(w.player, 9.0f, 4.0f);
  w.Press(InputType::MoveRight);
  w.FramesUntil([&] { return w.player->CanRevive(); }, 300);
  w.Release(InputType::MoveRight);
  ASSERT_TRUE(w.player->CanRevive());
  const eng::Vec3 checkpoint = w.Find("checkpoint")->transform()->position();
  // The checkpoint stands one unit above the floor (y = 4): the feet come back there.
  EXPECT_FLOAT_EQ(checkpoint.y, 5.0f);
  EXPECT_EQ(w.player->revivePosition().x, checkpoint.x);

  // Made tall first, so that level 1 after the revival shows a reset to small and not just an
  // unchanged size.
  w.player->Upgrade(false);
  w.FramesUntil([&] { return !w.player->deadCooldown; }, 200);
  w.player->ForceDead(false);
  w.Frames(200);
  ASSERT_EQ(w.player->animator->GetCurrentAnimatorStateInfo(2).name, "Dead Fall");
  w.player->Revive();
  // Compared before any frame runs, so gravity has not yet moved the player from the revival
  // point.
  EXPECT_EQ(w.player->transform()->position(), w.player->revivePosition());
  EXPECT_NEAR(Feet(w.player), 4.0f, 1e-5f);
  EXPECT_EQ(w.player->level(), 1);
  EXPECT_TRUE(w.player->deadCooldown);
  EXPECT_TRUE(w.land->enabled());
  EXPECT_TRUE(w.body->enabled());
  EXPECT_TRUE(w.body->boxCollider->enabled());
  w.Frames(2);
  EXPECT_EQ(w.player->animator->GetCurrentAnimatorStateInfo(2).name, "Idle");
  // 120 frames exceed the 80 of the revival blink and leave time to show that the player stays on
  // the floor.
  w.Frames(120);
  EXPECT_FALSE(w.player->deadCooldown);
  EXPECT_TRUE(w.body->IsGrounded());
  EXPECT_NEAR(Feet(w.player), 4.0f, 1e-4f);
}

namespace {
int ActiveBullets() {
  int n = 0;
  // A bullet object can exist while switched off, so only those active in the scene count as
  // fired.
  for (Bullet* b : eng::FindObjectsOfType<Bullet>()) n += b->gameObject()->activeInHierarchy() ? 1 : 0;
  return n;
}
}  // namespace

TEST(PlayerController, ShotsSpendAFireballElseCoinsAndNeverFireUnpaid) {
  PlayerWorld w{"ground.tmj"};
  w.Settle();
  GameDataHandler* data = GameDataHandler::Instance();
  data->DecreaseCoin(data->GetCoin(), "test");
  while (data->GetBomb() > 0) data->DecreaseFireball(1, "test");
  // The price of a shot rises with the shots already paid for, so the count is cleared to start
  // from a known state.
  data->ResetShootingCounter();

  // Nothing to pay with: nothing spent, nothing fired.
  w.Press(InputType::Shoot);
  // Press and release are both posted before the frame runs, which makes a tap and not a held
  // button.
  w.Release(InputType::Shoot);
  w.Frames(1);
  EXPECT_EQ(ActiveBullets(), 0);
  EXPECT_EQ(data->GetCoin(), 0);

  data->IncreaseFireball(1, "test");
  // Both means of payment are in stock, so the next shot shows which one is used first.
  data->IncreaseCoin(100, "test");
  w.Press(InputType::Shoot);
  w.Release(InputType::Shoot);
  w.Frames(1);
  EXPECT_EQ(data->GetBomb(), 0);
  EXPECT_EQ(data->GetCoin(), 100) << "the fireball stock pays first";
  EXPECT_EQ(ActiveBullets(), 1);

  // Read before the shot, because paying for it raises the price that the same call returns
  // afterwards.
  const int price = data->GetCoinForShooting();
  w.Press(InputType::Shoot);
  w.Release(InputType::Shoot);
  w.Frames(1);
  EXPECT_EQ(data->GetCoin(), 100 - price);
  // The first bullet is still in flight, so the count is 2; a refused shot would leave it at 1.
  EXPECT_EQ(ActiveBullets(), 2);
  EXPECT_GT(data->GetCoinForShooting(), price) << "the paid shot was counted";
}

TEST(PlayerController, ADownPipeShowsGoDownAndCarriesThePlayerToItsExit) {
  PlayerWorld w{"goal.tmj", kHeadless};
  w.Settle(30);
  InputComponent* goDown = InputSystem::Instance()->GetInputComponent(InputType::GoDown);
  PlaceFeet(w.player, 8.0f, 4.0f);
  w.Frames(2);
  ASSERT_NE(w.player->standOnPipe(), nullptr);
  EXPECT_TRUE(goDown->gameObject()->activeSelf());
  w.Press(InputType::GoDown);
  w.Release(InputType::GoDown);
  w.Frames(1);
  EXPECT_FALSE(w.land->enabled()) << "frozen for the trip";
  const eng::Vec3 exit = w.Find("pipeExit")->transform()->Find("Outside")->position();
  // Movement is switched back on when the trip ends, so it serves as the signal that the player is
  // out of the exit.
  w.FramesUntil([&] { return w.land->enabled(); }, 400);
  EXPECT_NEAR(w.player->transform()->position().x, exit.x, 1e-3f);
  EXPECT_NEAR(Feet(w.player), exit.y, 1e-3f) << "the exit point is where the feet come out";
  EXPECT_FALSE(goDown->gameObject()->activeSelf()) << "hidden once the entrance is left";
}

TEST(PlayerController, TheFlagAndCastleRoutinesFinishTheLevelHalfASecondAfterTheDoor) {
  PlayerWorld w{"goal.tmj", kHeadless};
  w.Settle(30);
  int finished = 0;
  int finishFrame = -1;
  PlayerController::OnFinishGame.Add(w.player, [&] {
    ++finished;
    finishFrame = eng::Time::frameCount();
  });
  // Started here so that the check after the pole can show that the flag ends invincibility early,
  // long before its 25 s are up.
  w.player->TransformGod(false);
  PlaceFeet(w.player, 18.5f, 4.0f);
  w.Press(InputType::MoveRight);
  // Movement being switched off marks the moment the flag takes control. The button is released
  // after that, so the later walk to the castle is not driven by input.
  w.FramesUntil([&] { return !w.land->enabled(); }, 300);
  w.Release(InputType::MoveRight);
  // On the pole: snapped to the pole's x and lifted to its lowest point; invincibility is gone.
  const eng::Vec3 pole = w.Find("flag")->transform()->Find("MinPoint")->position();
  EXPECT_NEAR(w.player->transform()->position().x, pole.x, 1e-4f);
  EXPECT_NEAR(w.player->transform()->position().y, pole.y, 1e-4f);
  w.Frames(1);
  EXPECT_FALSE(w.player->IsGodLike());
  // Slides down, walks right on its own at the land speed and enters the castle.
  const int atDoor = w.FramesUntil([&] { return w.player->endGame(); }, 60 * 20);
  ASSERT_GT(atDoor, 0);
  // Taken in the frame the door is reached; the handler stores its own frame, and the difference
  // between the two is the delay under test.
  const int doorFrame = eng::Time::frameCount();
  w.FramesUntil([&] { return finished > 0; }, 120);
  EXPECT_EQ(finished, 1);
  EXPECT_NEAR((finishFrame - doorFrame) / 60.0, 0.5, 1.5 / 60.0);
  // The run's dump lists it among the raised events.
  bool logged = false;
  for (const auto& e : eng::EventLog::Entries()) logged = logged || e["name"] == "PlayerController.OnFinishGame";
  EXPECT_TRUE(logged);
  // 80 walk-in steps, 0.8 s, then the player is hidden.
  w.FramesUntil([&] { return !w.player->gameObject()->activeSelf(); }, 300);
  EXPECT_FALSE(w.player->gameObject()->activeSelf());
  // Checked again after the walk-in, to show that the rest of the routine does not raise the event
  // a second time.
  EXPECT_EQ(finished, 1);
}

TEST(PlayerController, TheInvincibilityPanelCountsDownWholeSecondsAndClosesAfterZero) {
  PlayerWorld w{"ground.tmj", kHeadless};
  auto* managerObject = eng::GameObject::Create("Panels");
  auto* manager = managerObject->AddComponent<PanelManager>();
  auto* panelObject = eng::GameObject::Create("PowerUp", managerObject->transform());
  // The panel starts hidden, so finding it active after the reward shows that invincibility opened
  // it.
  panelObject->SetActive(false);
  auto* panel = panelObject->AddComponent<GodLikeUI>();
  // The panel is registered under its name by hand, since this world has no panels of its own from
  // the map.
  manager->panels["PowerUp"] = panel;
  w.Settle(30);

  w.player->TransformGod(true);
  EXPECT_TRUE(panelObject->activeSelf());
  EXPECT_EQ(panel->shownTime(), 15);
  std::vector<int> shown;
  // 15 s plus the last second at 0 make 16 s, so the cap of 17 s is not reached unless the end
  // comes late.
  for (int i = 0; i < 60 * 17 && w.player->IsGodLike(); ++i) {
    w.Frames(1);
    // Stores a value only when it changes. A skipped second would leave a gap and a count running
    // back up would add an entry, and both would break the match with 15 down to 0.
    if (shown.empty() || shown.back() != panel->shownTime()) shown.push_back(panel->shownTime());
  }
  std::vector<int> expected;
  for (int s = 15; s >= 0; --s) expected.push_back(s);
  EXPECT_EQ(shown, expected);
  EXPECT_FALSE(w.player->IsGodLike());
  EXPECT_FALSE(panelObject->activeSelf()) << "closed when invincibility ran out";
}

TEST(PlayerController, TheSkinInUseGivesBothModelsItsTextureVariants) {
  constexpr int kSkin = 5;
  // The sheet is static and shared by the whole test program, so it is copied here and put back
  // once the world is built.
  const auto saved = SkinSheet::dictionary;
  SkinSheet row;
  row.id = kSkin;
  row.textureSmallDir = "hero_small_5";
  row.textureBigDir = "hero_tall_5";
  SkinSheet::dictionary[kSkin] = row;
  // The skin must be chosen before the map is built, because the player's models take their
  // textures while the world is being set up; the callback runs at that point.
  PlayerWorld w{"ground.tmj", kHeadless, [] {
                  GameDataHandler* data = GameDataHandler::Instance();
                  data->SelectedSkin = kSkin;  // a trial skin in use for this level
                  data->TemporarySkin = kSkin;
                }};
  SkinSheet::dictionary = saved;
  EXPECT_EQ(w.player->goShortSkin->material().GetTexture(eng::Material::kBaseMap), "hero_small_5");
  EXPECT_EQ(w.player->goTallSkin->material().GetTexture(eng::Material::kBaseMap), "hero_tall_5");
  EXPECT_EQ(GameDataHandler::Instance()->SelectedSkin, -1) << "the trial is used up";
}

TEST(PlayerController, TheMushroomBoosterDropsAPaidMushroomAfterOneSecond) {
  struct Case {
    int stock;
    bool drops;
  } cases[] = {{1, true}, {0, false}};
  for (const Case& c : cases) {
    PlayerWorld w{"ground.tmj", kHeadless};
    GameDataHandler* data = GameDataHandler::Instance();
    // Empties whatever stock is there before adding the case's amount, so the count is exactly 1
    // or 0.
    data->DecreaseMushroom(data->GetMushroom(), "test");
    data->IncreaseMushroom(c.stock, "test");
    Booster::usingMushroomForThisLevel = true;
    // 55 frames are 0.92 s, just short of the delay; the 10 more below make 65 frames, or 1.08 s,
    // just past it.
    w.Frames(55);
    EXPECT_EQ(eng::GameObject::Find("BoosterMushRoom"), nullptr);
    w.Frames(10);
    eng::GameObject* mushroom = eng::GameObject::Find("BoosterMushRoom");
    EXPECT_EQ(mushroom != nullptr, c.drops) << c.stock;
    // Zero in both cases: the single mushroom was spent, and an empty stock did not go negative.
    EXPECT_EQ(data->GetMushroom(), 0);
    if (mushroom) {
      EXPECT_TRUE(Booster::usingMushroomForThisLevel);
      // The mushroom appears 5 units above the player. The tolerance of 0.2 allows for the few
      // frames it may have moved since.
      EXPECT_NEAR(mushroom->transform()->position().y - w.player->transform()->position().y, 5.0f, 0.2f);
    } else {
      EXPECT_FALSE(Booster::usingMushroomForThisLevel);
    }
    // The flag is static and outlives the world, so it is cleared for the next case and for later
    // tests.
    Booster::usingMushroomForThisLevel = false;
  }
}
