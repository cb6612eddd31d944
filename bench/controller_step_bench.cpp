// One physics step of the player's movement: the land movement's step with its twelve rays and
// their rules, on the flat test map and with a level's worth (about 1,000) of other colliders.
// bench-libs: game_test_support
#include <benchmark/benchmark.h>

#include "engine/physics/BoxCollider2D.h"
#include "tests/game/controller/PlayerWorld.h"

using namespace Tavro;
using Testing::PlayerWorld;

namespace {
void AddScenery(int count) {
  auto* holder = eng::GameObject::Create("Scenery");
  holder->SetLayer(3);
  for (int i = 0; i < count; ++i) {
    auto* box = eng::GameObject::Create("Block", holder->transform());
    box->SetLayer(3);
    box->transform()->SetPosition(
        {100.0f + static_cast<float>(i % 50) * 2.0f, 20.0f + static_cast<float>(i / 50) * 2.0f, 0});
    box->AddComponent<eng::BoxCollider2D>();
  }
}

// Runs back and forth on the ground so every step casts all rays and lands on the floor.
void PlayerStep(benchmark::State& state) {
  PlayerWorld w{"ground.tmj"};
  AddScenery(static_cast<int>(state.range(0)));
  w.Settle(30);
  float dir = 5.0f;
  int n = 0;
  for (auto _ : state) {
    w.player->Move({dir, -2.1f});
    if (++n % 20 == 0) dir = -dir;
    benchmark::DoNotOptimize(w.body->IsGrounded());
  }
  if (!w.body->IsGrounded()) state.SkipWithError("the player left the ground");
}
}  // namespace

BENCHMARK(PlayerStep)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);
