// Benchmarks of component lookups by type over a level-sized scene: 600 objects with a handful of
// component kinds each, one camera-like component among them. BM_FindObjectsOfType is the engine's
// lookup (the World's list of each kind: only the rare kind's list is read); BM_DynamicCastScan is a
// scan of every object with a dynamic_cast per component and the state tested first, the way the
// engine did it at first, kept here as the yardstick. BM_GetComponent looks up a kind that most objects lack (its
// yardstick: BM_GetComponentDynamicCast). bench-libs: engine_core
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Core.h"

namespace {

// Kinds shaped like the game's: a few behaviours, a deeper hierarchy, and one rare component.
struct Behaviour : eng::Component {};
struct Mover : Behaviour {};
struct Enemy : Mover {};
struct Walker : Enemy {};
struct Pickup : Behaviour {};
struct Sprite : eng::Component {};
struct Rare : eng::Component {};

struct Scene {
  eng::World world;
  std::vector<eng::GameObject*> objects;
  Scene() {
    for (int i = 0; i < 600; ++i) {
      eng::GameObject* parent = i % 4 == 0 || objects.empty() ? nullptr : objects[static_cast<std::size_t>(i / 4 * 4)];
      auto* go = eng::GameObject::Create("Object", parent ? parent->transform() : nullptr);
      go->AddComponent<Sprite>();
      if (i % 3 == 0) go->AddComponent<Walker>();
      if (i % 5 == 0) go->AddComponent<Pickup>();
      if (i == 420) go->AddComponent<Rare>();
      objects.push_back(go);
    }
  }
};

void BM_FindObjectsOfType(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    auto found = eng::FindObjectsOfType<Rare>();
    benchmark::DoNotOptimize(found.data());
  }
}
BENCHMARK(BM_FindObjectsOfType);

void BM_DynamicCastScan(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    std::vector<Rare*> found;
    for (auto& go : scene.world.objects()) {
      if (go->IsDestroyed() || !go->activeInHierarchy()) continue;
      for (auto& c : go->components())
        if (auto* p = dynamic_cast<Rare*>(c.get())) found.push_back(p);
    }
    benchmark::DoNotOptimize(found.data());
  }
}
BENCHMARK(BM_DynamicCastScan);

void BM_GetComponent(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    int hits = 0;
    for (eng::GameObject* go : scene.objects) hits += go->GetComponent<Pickup>() != nullptr;
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_GetComponent);

void BM_GetComponentDynamicCast(benchmark::State& state) {
  Scene scene;
  auto lookup = [](const eng::GameObject* go) -> Pickup* {
    for (auto& c : go->components())
      if (auto* p = dynamic_cast<Pickup*>(c.get())) return p;
    return nullptr;
  };
  for (auto _ : state) {
    int hits = 0;
    for (eng::GameObject* go : scene.objects) hits += lookup(go) != nullptr;
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_GetComponentDynamicCast);

}  // namespace

BENCHMARK_MAIN();
