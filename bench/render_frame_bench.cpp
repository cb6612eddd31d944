// bench-libs: app_sdl engine_render engine_core
// One rendered frame of a busy level with SDL's software renderer at 1280 x 720 (no window): a
// screen full of ground and brick tiles, three background strips, coins, enemies, the glowing
// player and several effects in full swing.
#include <benchmark/benchmark.h>

#include "app/sdl/Screenshot.h"
#include "app/sdl/SdlRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MaterialLooks.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"

namespace {

// Builds one crowded scene and times two stages of showing it: building the draw list alone, and
// building it and drawing it into an offscreen frame. Each benchmark makes its own BusyLevel,
// calls Build and gives up with an error if that fails; render is null until Build has succeeded.
// All scene set-up happens before the timing loop, and the loops do not tick the world, so the
// timed frames work on the same objects.
eng::SpriteRenderer* Sprite(const std::string& s, float x, float y, int order = 0) {
  auto* go = eng::GameObject::Create(s);
  go->transform()->SetPosition({x, y, 0});
  auto* r = go->AddComponent<eng::SpriteRenderer>();
  r->sprite = s;
  r->sortingOrder = order;
  return r;
}

struct BusyLevel {
  eng::World world{eng::WorldSettings{1.0 / 60.0}};
  // Borrowed from world, which the level owns; nothing here deletes it.
  eng::RenderSystem* render = nullptr;
  int sprites = 0;

  bool Build() {
    // Atlases loaded by an earlier run are reused, since the library may call a benchmark function
    // several times. Failure is reported before any object is made.
    if (eng::SpriteAtlases::Names().empty() && eng::SpriteAtlases::LoadDefault() == 0) return false;
    auto* cam = eng::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<eng::Camera>();
    cam->transform()->SetPosition({10, 5.625f, -10});
    // Three full-width background strips (tiled), as parallax layers are.
    const char* strips[] = {"tiles/castle_m", "tiles/cave_m", "tiles/water"};
    // The strips sit at y 11.25, 8.25 and 5.25 with orders -100, -99 and -98, all below the 0 that
    // Sprite gives the tiles.
    for (int i = 0; i < 3; ++i) {
      auto* s = Sprite(strips[i], 0, 11.25f - static_cast<float>(i) * 3.0f, -100 + i);
      s->drawMode = eng::SpriteDrawMode::Tiled;
      s->size = {60, 4};
      ++sprites;
    }
    // Ground two rows deep across the screen, platforms of bricks and item tiles.
    for (int x = -1; x <= 21; ++x)
      for (int y = 0; y < 2; ++y, ++sprites) Sprite(y == 1 ? "tiles/grass_t" : "tiles/grass_m", x + 0.5f, y + 0.5f);
    for (int x = 3; x < 17; ++x, ++sprites) Sprite(x % 3 ? "tiles/brick" : "tiles/item_0", x + 0.5f, 5.5f);
    for (int x = 6; x < 14; ++x, ++sprites) Sprite("tiles/brick", x + 0.5f, 8.5f);
    // Integer division by 20 splits the 40 sprites into two rows: i = 0 to 19 at y 3, i = 20 to 39
    // at y 7.
    for (int i = 0; i < 40; ++i, ++sprites)
      Sprite("tiles/item_used", 1.0f + static_cast<float>(i % 20), 3.0f + static_cast<float>(i / 20) * 4.0f, 5);
    // The modulos keep the names within eight looks and four run frames: i = 9 gives
    // hero_small_1/run_1.
    for (int i = 0; i < 16; ++i, ++sprites) {
      auto* e = Sprite("hero_small_" + std::to_string(i % 8) + "/run_" + std::to_string(i % 4),
                       1.2f * static_cast<float>(i) + 0.6f, 2.0f, 10);
      if (i % 2) e->transform()->SetLocalScale({1, 1, -1});
    }
    auto* player = Sprite("hero_tall_0/run_1", 9.5f, 2.0f, 20);
    // The game's god-like glow, registered here as the game does at start-up.
    eng::MaterialLooks::Register("GLOW", eng::KeywordLook{eng::GlowLook{1.08f, 0.06f, 12.0, 1.5, 0.45f, 0.35f}});
    player->material().EnableKeyword("GLOW");
    ++sprites;
    const char* fx[] = {"FX/FX_Actions_PickUp_GodLike", "FX/BigSplash", "FX/FX_Actions_BreakBrick",
                        "FX/FX_Actions_PickUp_Items_Stars", "FX/FX_Actions_FireBall_Impact"};
    for (int i = 0; i < 5; ++i) {
      auto* go = eng::GameObject::Create(fx[i]);
      go->transform()->SetPosition({3.0f + static_cast<float>(i) * 3.5f, 4.0f, 0});
      auto* ps = go->AddComponent<eng::ParticleSystem>();
      ps->SetDefinition(eng::ParticleDefinitions::Load(fx[i]));
      ps->Play();
      // Eight steps of 1/60 s, about 0.13 s, bring the effect past its start; the timing loops do
      // not tick the world to do it.
      for (int k = 0; k < 8; ++k) ps->Simulate(1.0f / 60.0f);
    }
    render = world.GetOrAddSystem<eng::RenderSystem>();
    return true;
  }
};

void BM_BuildDrawList(benchmark::State& state) {
  BusyLevel level;
  if (!level.Build()) {
    state.SkipWithError("no atlases: build the assets_art target");
    return;
  }
  for (auto _ : state) {
    level.render->Build();
    benchmark::DoNotOptimize(level.render->drawList().items.data());
  }
  state.counters["items"] = static_cast<double>(level.render->drawList().items.size());
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMillisecond);

void BM_SoftwareFrame(benchmark::State& state) {
  BusyLevel level;
  if (!level.Build()) {
    state.SkipWithError("no atlases: build the assets_art target");
    return;
  }
  Tavro::Desktop::OffscreenFrame frame(1280, 720, true);
  if (!frame.ok()) {
    state.SkipWithError("no software renderer");
    return;
  }
  // One untimed frame; the list must be built first because Draw takes what the last Build left in
  // it.
  level.render->Build();
  frame.Draw(level.render->drawList());  // the first frame makes the textures
  for (auto _ : state) {
    level.render->Build();
    frame.Draw(level.render->drawList());
  }
  state.counters["items"] = static_cast<double>(level.render->drawList().items.size());
  state.counters["drawn"] = frame.renderer().drawnItems();
}
BENCHMARK(BM_SoftwareFrame)->Unit(benchmark::kMillisecond);

}  // namespace
