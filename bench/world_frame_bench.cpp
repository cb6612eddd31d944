// Benchmarks of what every frame of a level pays before any game rule runs: the World's hook
// dispatch over a level's worth of components (most of them tiles and sprites without per-frame
// hooks), the main-camera and camera-rig lookups, and a system lookup by type.
// bench-libs: engine_render engine_core
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/ui/UISystem.h"

namespace {

// A tile or decoration: no per-frame hook.
struct Decoration : eng::Component {};
// Something that moves: all three hooks.
struct Mover : eng::Component {
  float x = 0;
  void FixedUpdate() override { x += 0.02f; }
  void Update() override { x += 1.0f / 60.0f; }
  void LateUpdate() override { benchmark::DoNotOptimize(x); }
};
// Something that only looks around each frame.
struct Watcher : eng::Component {
  int frames = 0;
  void Update() override { ++frames; }
};

/// About the size of a level: 2,000 objects with a decoration each, one in ten with a mover, one in
/// fifty with a watcher, and a camera with a rig near the end of the list (made last, as a level's
/// camera is after its tiles).
struct Level {
  eng::World world{eng::WorldSettings{1.0 / 60.0}};
  Level() {
    for (int i = 0; i < 2000; ++i) {
      auto* go = eng::GameObject::Create("Tile");
      go->AddComponent<Decoration>();
      if (i % 10 == 0) go->AddComponent<Mover>();
      if (i % 50 == 0) go->AddComponent<Watcher>();
    }
    auto* cam = eng::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<eng::Camera>();
    cam->AddComponent<eng::CameraRig>();
    world.GetOrAddSystem<eng::UISystem>();
    world.Tick();  // Start
  }
};

void BM_TickLevelOfComponents(benchmark::State& state) {
  Level level;
  for (auto _ : state) level.world.Tick();
  state.counters["components"] = 2000 + 200 + 40 + 2;
}
BENCHMARK(BM_TickLevelOfComponents)->Unit(benchmark::kMicrosecond);

void BM_MainCamera(benchmark::State& state) {
  Level level;
  for (auto _ : state) benchmark::DoNotOptimize(eng::Camera::main());
}
BENCHMARK(BM_MainCamera);

void BM_ActiveCameraRig(benchmark::State& state) {
  Level level;
  for (auto _ : state) benchmark::DoNotOptimize(eng::CameraSystem::ActiveRig());
}
BENCHMARK(BM_ActiveCameraRig);

void BM_SystemLookup(benchmark::State& state) {
  Level level;
  for (auto _ : state) benchmark::DoNotOptimize(eng::UISystem::Current());
}
BENCHMARK(BM_SystemLookup);

}  // namespace

BENCHMARK_MAIN();
