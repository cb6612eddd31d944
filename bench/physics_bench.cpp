// Benchmarks of the 2D physics module: ray casts in a level-sized static world, and fixed steps of a
// scene with 500 active dynamic bodies.
// bench-libs: engine_physics engine_core
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

using eng::Vec2;

eng::GameObject* Make(const char* name, Vec2 pos, int layer) {
  auto* go = eng::GameObject::Create(name);
  go->SetLayer(layer);
  go->transform()->SetPosition({pos.x, pos.y, 0});
  return go;
}

eng::BoxCollider2D* AddBox(eng::GameObject* go, Vec2 size, bool trigger = false) {
  auto* box = go->AddComponent<eng::BoxCollider2D>();
  box->SetSize(size);
  box->SetIsTrigger(trigger);
  return box;
}

/// A level of 400 x 15 units laid out like the game's: merged ground strips and walls on layer 3,
/// bricks and item tiles, one-way platforms, coins (triggers, layer 8), water and death volumes,
/// kinematic enemies on layer 6 and the kinematic player on layer 7: about 1,100 colliders.
struct Level {
  explicit Level(std::uint32_t seed) : rng(seed) {
    std::uniform_real_distribution<float> x(1.0f, 399.0f), y(2.0f, 12.0f);
    for (int i = 0; i < 20; ++i) AddBox(Make("Ground", {10.0f + 20.0f * static_cast<float>(i), 0.5f}, 3), {18, 1});
    for (int i = 0; i < 40; ++i) AddBox(Make("Wall", {x(rng), 2.5f}, 3), {1, 3});
    for (int i = 0; i < 300; ++i)
      AddBox(Make("Brick", {std::floor(x(rng)) + 0.5f, std::floor(y(rng)) + 0.5f}, 3), {1, 1});
    for (int i = 0; i < 80; ++i) AddBox(Make("Oneway", {x(rng), y(rng)}, 3), {3, 0.3f});
    for (int i = 0; i < 500; ++i) {
      auto* coin = Make("Coin", {x(rng), y(rng)}, 8)->AddComponent<eng::CircleCollider2D>();
      coin->SetRadius(0.3f);
      coin->SetIsTrigger(true);
    }
    for (int i = 0; i < 30; ++i) AddBox(Make("Volume", {x(rng), 1.5f}, 4), {4, 2}, true);
    for (int i = 0; i < 100; ++i) {
      auto* enemy = Make("Enemy", {x(rng), 1.5f}, 6);
      AddBox(enemy, {0.9f, 0.9f});
      enemy->AddComponent<eng::Rigidbody2D>()->SetBodyType(eng::RigidbodyType2D::Kinematic);
    }
    player = Make("Player", {5, 1.5f}, 7);
    AddBox(player, {0.8f, 1.0f});
    player->AddComponent<eng::Rigidbody2D>()->SetBodyType(eng::RigidbodyType2D::Kinematic);
    eng::Physics2D::SyncTransforms();
    for (int i = 0; i < 1024; ++i) origins.push_back({x(rng), y(rng)});
  }
  std::mt19937 rng;
  eng::GameObject* player = nullptr;
  std::vector<Vec2> origins;
};

// One short ray like the player's controller casts (down, 0.5 units, ground and enemy layers).
void BM_RaycastInLevel(benchmark::State& state) {
  eng::World world(eng::WorldSettings{0.02});
  Level level(7);
  std::size_t i = 0;
  for (auto _ : state) {
    const Vec2 o = level.origins[i++ & 1023];
    benchmark::DoNotOptimize(eng::Physics2D::Raycast(o, {0, -1}, 0.5f, (1 << 3) | (1 << 6)));
  }
}
BENCHMARK(BM_RaycastInLevel);

// The same with the player moved by its transform before each ray (one teleport per sync).
void BM_RaycastInLevelAfterPlayerMove(benchmark::State& state) {
  eng::World world(eng::WorldSettings{0.02});
  Level level(7);
  std::size_t i = 0;
  for (auto _ : state) {
    const Vec2 o = level.origins[i++ & 1023];
    level.player->transform()->SetPosition({o.x, o.y + 1.0f, 0});
    benchmark::DoNotOptimize(eng::Physics2D::Raycast(o, {0, -1}, 0.5f, (1 << 3) | (1 << 6)));
  }
}
BENCHMARK(BM_RaycastInLevelAfterPlayerMove);

// A long ray across the level (hits the nearest of many candidates).
void BM_RaycastAcrossLevel(benchmark::State& state) {
  eng::World world(eng::WorldSettings{0.02});
  Level level(7);
  std::size_t i = 0;
  for (auto _ : state) {
    const Vec2 o = level.origins[i++ & 1023];
    benchmark::DoNotOptimize(eng::Physics2D::Raycast({0.5f, o.y}, {1, 0}, 400.0f));
  }
}
BENCHMARK(BM_RaycastAcrossLevel);

// One fixed step (sync, Box2D step, write-back, trigger pass, dispatch) of 500 dynamic bodies falling
// into a walled pit with coins; the bodies are put back in the air every 40 steps so they stay awake.
void BM_FixedStep500Dynamic(benchmark::State& state) {
  eng::World world(eng::WorldSettings{0.02});
  AddBox(Make("Floor", {25, -0.5f}, 3), {52, 1});
  AddBox(Make("WallL", {-0.5f, 20}, 3), {1, 40});
  AddBox(Make("WallR", {50.5f, 20}, 3), {1, 40});
  for (int i = 0; i < 50; ++i) {
    auto* coin = Make("Coin", {1.0f + static_cast<float>(i), 1.0f}, 8)->AddComponent<eng::CircleCollider2D>();
    coin->SetRadius(0.3f);
    coin->SetIsTrigger(true);
  }
  std::vector<eng::Rigidbody2D*> bodies;
  for (int i = 0; i < 500; ++i) {
    auto* go = Make("Crate", {}, 0);
    if (i % 2)
      AddBox(go, {0.8f, 0.8f});
    else
      go->AddComponent<eng::CircleCollider2D>()->SetRadius(0.4f);
    bodies.push_back(go->AddComponent<eng::Rigidbody2D>());
  }
  auto reset = [&] {
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      const float col = static_cast<float>(i % 25), row = static_cast<float>(i / 25);
      bodies[i]->transform()->SetPosition({1.0f + col * 1.9f + 0.1f * (row - 10.0f) * 0.1f, 3.0f + row * 1.2f, 0});
      bodies[i]->SetVelocity({0, 0});
    }
  };
  reset();
  auto* physics = world.GetSystem<eng::PhysicsSystem>();
  int n = 0;
  std::int64_t awake = 0;
  for (auto _ : state) {
    if (++n % 40 == 0) {
      state.PauseTiming();
      reset();
      state.ResumeTiming();
    }
    physics->Step(eng::Time::fixedDeltaTime());
    state.PauseTiming();
    for (auto* b : bodies) awake += b->IsAwake();
    state.ResumeTiming();
  }
  state.counters["awake_bodies"] =
      benchmark::Counter(static_cast<double>(awake) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FixedStep500Dynamic)->Unit(benchmark::kMicrosecond);

}  // namespace
