// bench-libs: app_sdl engine_render engine_core
// What the windowed game pays per frame for its scaled copies and its smooth motion:
//   BM_ScaledCopies/0 and /1: a frame of the level's sky strip (16 x 200 page pixels stretched to
//   6400 x 1296, mostly off screen), the hill strips and four shrunk on-screen buttons, drawn with
//   SDL's software renderer at 1280 x 720 with linear filtering, through SDL's whole stretch (0, the
//   old way) and through the visible-part stretch (1), the sky moving a pixel every frame.
//   BM_SmoothMotionStep: the render system's record of 400 drawn objects after a fixed step.
//   BM_BuildDrawListSmoothed: building the draw list when all of them moved in the last step.
#include <benchmark/benchmark.h>

#include "app/sdl/Screenshot.h"
#include "app/sdl/SdlRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"

namespace {

eng::DrawItem Quad(float x, float y, float w, float h, int srcW, int srcH, float alpha = 1.0f) {
  eng::DrawItem it;
  it.texture = "bg_overworld";
  it.srcX = 4;
  it.srcY = 300;
  it.srcW = srcW;
  it.srcH = srcH;
  it.pivot = {0, 0};
  it.position = {x, y};
  it.size = {w, h};
  it.color.a = alpha;
  return it;
}

void BM_ScaledCopies(benchmark::State& state) {
  Tavro::Desktop::EnsureAtlasesLoaded();
  if (!eng::SpriteAtlases::Find("bg_overworld")) {
    state.SkipWithError("no atlases: build the assets_art target");
    return;
  }
  Tavro::Desktop::OffscreenFrame frame(1280, 720, true);
  if (!frame.ok()) {
    state.SkipWithError("no software renderer");
    return;
  }
  frame.renderer().SetVisibleStretch(state.range(0) != 0);
  eng::DrawList list;
  list.items.push_back(Quad(-1024, -576, 6400, 1296, 16, 200));
  list.items.push_back(Quad(-44, 168, 1920, 520, 1920, 520));
  list.items.push_back(Quad(-295, 640, 1920, 80, 1920, 80));
  for (float x : {60.0f, 220.0f, 937.0f, 1087.0f}) list.items.push_back(Quad(x, 527, 133, 133, 192, 192, 0.85f));
  int n = 0;
  for (auto _ : state) {
    list.items[0].position.x = -1024.0f - static_cast<float>(n++ % 64);  // the camera moves on
    frame.Draw(list);
  }
}
BENCHMARK(BM_ScaledCopies)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

struct Movers {
  eng::World world{eng::WorldSettings{1.0 / 60.0}};
  eng::RenderSystem* render = nullptr;
  std::vector<eng::Transform*> moved;
  Movers() {
    eng::SpriteAtlases::Clear();
    eng::SpriteAtlas a;
    a.name = "chars";
    a.width = a.height = 256;
    a.pixelsPerUnit = 64;
    a.frames["block"] = {"block", 64, 0, 64, 64, 0.5f, 0.5f, {0, 0, 0, 0}};
    eng::SpriteAtlases::Add(a);
    auto* cam = eng::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<eng::Camera>();
    for (int i = 0; i < 400; ++i) {
      auto* go = eng::GameObject::Create("Mover");
      go->transform()->SetPosition({static_cast<float>(i % 20) - 10.0f, static_cast<float>(i / 20) * 0.5f - 5.0f, 0});
      go->AddComponent<eng::SpriteRenderer>()->sprite = "chars/block";
      moved.push_back(go->transform());
    }
    render = world.GetOrAddSystem<eng::RenderSystem>();
  }
  void Step() {
    for (eng::Transform* t : moved) {
      const eng::Vec3 p = t->position();
      t->SetPosition({p.x + 0.01f, p.y, p.z});
    }
    render->OnFixedStep();
  }
};

void BM_SmoothMotionStep(benchmark::State& state) {
  Movers m;
  for (auto _ : state) m.Step();
}
BENCHMARK(BM_SmoothMotionStep)->Unit(benchmark::kMicrosecond);

void BM_BuildDrawListSmoothed(benchmark::State& state) {
  Movers m;
  m.Step();
  m.Step();
  for (auto _ : state) {
    m.render->Build();
    benchmark::DoNotOptimize(m.render->drawList().items.data());
  }
  state.counters["items"] = static_cast<double>(m.render->drawList().items.size());
}
BENCHMARK(BM_BuildDrawListSmoothed)->Unit(benchmark::kMicrosecond);

}  // namespace
