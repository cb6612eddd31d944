// bench-libs: engine_tween engine_anim engine_core
// Frame cost of many running tweens, sequences and animators.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

using namespace eng;

namespace {

// One frame with `n` endless yoyo moves on separate objects.
void BM_TweenFrame(benchmark::State& state) {
  World world{WorldSettings{1.0 / 60.0}};
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    Transform* t = GameObject::Create("T")->transform();
    // Durations grow by 1 ms per object, from 0.5 s for i = 0 to 1.499 s for i = 999, so the moves
    // do not all turn round in the same frame.
    Tweens::LocalMoveY(t, 1.0f, 0.5f + 0.001f * static_cast<float>(i)).SetLoops(-1, LoopType::Yoyo);
  }
  for (auto _ : state) world.Tick();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenFrame)->Arg(100)->Arg(1000)->Arg(10000);

// Building and finishing short-lived tweens (a bump sequence per object every 30 frames).
void BM_SequenceChurn(benchmark::State& state) {
  World world{WorldSettings{1.0 / 60.0}};
  const int n = static_cast<int>(state.range(0));
  std::vector<Transform*> bricks;
  for (int i = 0; i < n; ++i) bricks.push_back(GameObject::Create("Brick")->transform());
  int frame = 0;
  for (auto _ : state) {
    // The post-increment makes frame 0 build the first sequences, then 30, 60 and so on. Each
    // sequence lasts 0.25 + 0.2 = 0.45 s, or 27 steps of 1/60 s, so it is over before the next one
    // moves the same brick.
    if (frame++ % 30 == 0) {
      for (Transform* b : bricks)
        Tweens::Sequence()
            .Append(Tweens::LocalMove(b, {0, 1, 0}, 0.25f))
            .Append(Tweens::LocalMove(b, {0, 0, 0}, 0.2f))
            .SetEase(Ease::OutQuad);
    }
    world.Tick();
  }
  // Counts bricks per frame, not sequences: 30 iterations with n = 100 report 3000 items for 100
  // sequences built.
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SequenceChurn)->Arg(100)->Arg(1000);

// One frame with `n` animators cycling between two states on an exit time.
void BM_AnimatorFrame(benchmark::State& state) {
  World world{WorldSettings{1.0 / 60.0}};
  // One parsed controller is shared by all n animators. At speed 1 Idle may leave after 1 x 0.5 s
  // and Run after 2 x 0.4 s, with no condition on either transition.
  auto controller = AnimatorController::Parse(R"({
    "parameters": [{"name": "MoveSpeed", "type": "float"}, {"name": "PowerMultiply", "type": "float", "default": 1}],
    "layers": [{"name": "Base Layer", "states": [
        {"name": "Idle", "length": 0.5, "frames": ["a", "b", "c"]},
        {"name": "Run", "length": 0.4, "speedParameter": "PowerMultiply"}],
      "transitions": [
        {"from": "Idle", "to": "Run", "hasExitTime": true, "exitTime": 1, "duration": 0.1},
        {"from": "Run", "to": "Idle", "hasExitTime": true, "exitTime": 2}]}]})",
                                              "bench.json");
  const int n = static_cast<int>(state.range(0));
  std::vector<Animator*> animators;
  for (int i = 0; i < n; ++i) {
    auto* a = GameObject::Create("A")->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(controller);
    animators.push_back(a);
  }
  for (auto _ : state) {
    // No transition tests MoveSpeed, so this adds the cost of one parameter write per animator and
    // leaves the cycle alone.
    for (Animator* a : animators) a->SetFloat("MoveSpeed", 1.0f);
    world.Tick();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AnimatorFrame)->Arg(100)->Arg(1000);

}  // namespace
