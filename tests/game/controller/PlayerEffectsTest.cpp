// The player's lasting effects keep playing for as long as their state lasts: breath bubbles under
// water, run dust while running on the ground, the aura while invincible.
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "tests/game/controller/PlayerWorld.h"

using namespace Tavro;
using Testing::PlayerWorld;

namespace {
eng::ParticleSystem* Effect(const eng::Ref<eng::GameObject>& go) {
  return go ? go->GetComponent<eng::ParticleSystem>() : nullptr;
}
// Playing and drawing particles now.
bool Live(const eng::Ref<eng::GameObject>& go) {
  eng::ParticleSystem* ps = Effect(go);
  return go && go->activeInHierarchy() && ps && ps->isPlaying() && ps->particleCount() > 0;
}
}  // namespace

TEST(PlayerEffects, BubblesDustAndAuraLoopWhileTheirStateLasts) {
  // 1. Under water for 5 s: the bubbles still rise.
  {
    PlayerWorld w("water.tmj", 1.0 / 60.0);
    w.Settle();
    Testing::PlaceFeet(w.player, 16.0f, 8.0f);
    w.Frames(300);
    ASSERT_TRUE(w.player->IsUnderWater());
    EXPECT_TRUE(Live(w.player->bubbleBreathing)) << "the breath bubbles stopped under water";
  }
  // 2. Running on the ground for 3 s: the dust still puffs; standing still: none is made.
  {
    PlayerWorld w("ground.tmj", 1.0 / 60.0);
    w.Settle(30);
    EXPECT_FALSE(w.player->movingFX->activeInHierarchy()) << "dust while standing still";
    w.Press(InputType::MoveRight);
    w.Frames(180);
    EXPECT_TRUE(Live(w.player->movingFX)) << "the run dust stopped while running";
    w.Release(InputType::MoveRight);
    w.Frames(60);
    EXPECT_FALSE(w.player->movingFX->activeInHierarchy());
  }
  // 3. Invincible for 10 s: the aura still sparkles.
  {
    PlayerWorld w("ground.tmj", 1.0 / 60.0);
    w.Settle(30);
    w.player->TransformGod(false);
    w.Frames(600);
    ASSERT_TRUE(w.player->IsGodLike());
    EXPECT_TRUE(Live(w.player->godlikeFX)) << "the aura stopped during the invincibility";
  }
}
