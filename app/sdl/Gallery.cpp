// Gallery: grid layout of atlas frames and a row of effects.
#include "app/sdl/Gallery.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "app/sdl/Screenshot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/res/AssetError.h"
#include "engine/res/Resources.h"
#include "engine/res/TiledLevel.h"
#include "game/ui/feedback/MaterialLooks.h"

namespace Tavro::Desktop {
namespace {

// Lays out art for inspection in two scenes, which RegisterGalleryScene makes available by name.
// The registered builder matches the scene name, loads the atlases, then runs BuildGallery or
// BuildTestMap; the load comes first because Place can only show sprites that resolve to an atlas
// frame. BuildGallery works in world units from the top of the picture down, with looks and
// effects at fixed heights near the bottom. BuildTestMap leaves the layout to a Tiled map and only
// switches the prefab folder around the build.
constexpr const char* kEffects[] = {"FX/FX_Actions_JumpMainCharacter",
                                    "FX/FX_Actions_BoxImpact",
                                    "FX/FX_Actions_FireBall_Impact",
                                    "FX/FX_Actions_JumpHeadEnemy",
                                    "FX/FX_Actions_PickUp_Items_Coins",
                                    "FX/FX_Actions_PickUp_Items_Stars",
                                    "FX/BigSplash",
                                    "FX/FX_Actions_BreakBrick",
                                    "FX/FX_Actions_PickUp_Mushrooms",
                                    "FX/FX_Actions_PickUp_Flowers",
                                    "FX/FX_Actions_PickUp_GodLike",
                                    "FX/FX_Actions_PickUp_Magnet",
                                    "FX/FX_Actions_PickUp_Hand"};

// "hero_small_3" -> family "hero_small", index 3; names without a numeric suffix are their own family.
std::pair<std::string, int> Family(const std::string& atlas) {
  auto us = atlas.rfind('_');
  // A name ending in '_' stays whole, so std::stoi below is not given an empty suffix.
  if (us == std::string::npos || us + 1 >= atlas.size()) return {atlas, 0};
  // One non-digit is enough to keep the whole name: "tiles_2b" gives {"tiles_2b", 0}.
  for (std::size_t i = us + 1; i < atlas.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(atlas[i]))) return {atlas, 0};
  return {atlas.substr(0, us), std::stoi(atlas.substr(us + 1))};
}

// Centres a sprite in a square cell whose lower-left corner is (cx, cy). Returns null, and creates
// no object, when the name does not resolve.
eng::SpriteRenderer* Place(const std::string& sprite, float cx, float cy, float cell, eng::Transform* parent) {
  eng::SpriteRef ref = eng::SpriteAtlases::Resolve(sprite);
  if (!ref) return nullptr;
  const float fw = static_cast<float>(ref.frame->w) / ref.atlas->pixelsPerUnit;
  const float fh = static_cast<float>(ref.frame->h) / ref.atlas->pixelsPerUnit;
  // Shrinks to at most 92% of the cell, which leaves a gap between neighbours, and never enlarges.
  // A frame of 1.28 x 0.64 units in a 0.86 cell gets 0.7912 / 1.28 = 0.618.
  const float s = std::min({1.0f, cell * 0.92f / fw, cell * 0.92f / fh});
  auto* go = eng::GameObject::Create(sprite, parent);
  go->transform()->SetLocalScale({s, s, 1});
  float px = cx + (cell - fw * s) * 0.5f + ref.frame->pivotX * fw * s;
  // The object's position is the sprite's pivot, so the pivot offset is added to the centred
  // frame's left edge and, as pivotY counts downwards, subtracted from its top edge.
  float py = cy + (cell + fh * s) * 0.5f - ref.frame->pivotY * fh * s;
  go->transform()->SetPosition({px, py, 0});
  auto* r = go->AddComponent<eng::SpriteRenderer>();
  r->sprite = sprite;
  return r;
}

}  // namespace

int BuildGallery() {
  auto* camGo = eng::GameObject::Create("Main Camera");
  camGo->tag = "MainCamera";
  auto* cam = camGo->AddComponent<eng::Camera>();
  cam->orthographicSize = 7.5f;  // 26.7 x 15 units
  // Centring the view here puts world (0, 0) at the lower-left corner of a 16:9 picture, so the
  // positions below can be read as distances from that corner.
  camGo->transform()->SetPosition({13.333f, 7.5f, -10});
  auto* root = eng::GameObject::Create("Gallery")->transform();
  int placed = 0;

  // Frames of every atlas family's first variant; the other variants (skins) show their first frame.
  std::set<std::string> families;
  float x = 0.2f, y = 14.0f;
  const float cell = 0.86f;
  std::vector<std::string> skins;
  for (const std::string& name : eng::SpriteAtlases::Names()) {
    auto [family, index] = Family(name);
    if (name.find("editor") != std::string::npos) continue;  // level-editor previews
    // Only a name with suffix 0 or none can open a family. With "hero", "hero_1" and "hero_2",
    // "hero" fills the grid and the other two become skins, in whatever order the names come.
    if (index > 0 || families.count(family)) {
      skins.push_back(name);
      continue;
    }
    families.insert(family);
    const eng::SpriteAtlas* a = eng::SpriteAtlases::Find(name);
    for (const auto& [frame, f] : a->frames) {
      if (Place(name + "/" + frame, x, y, cell, root)) ++placed;
      x += cell;
      // A row holds 31 cells: the last starts at 26.0, and the next start, 26.86, is past the
      // limit.
      if (x > 26.4f) {
        x = 0.2f;
        y -= cell;
      }
    }
  }
  // Skins: the idle frame of each variant, larger, on one row.
  y -= 1.8f;
  x = 0.2f;
  for (const std::string& name : skins) {
    const eng::SpriteAtlas* a = eng::SpriteAtlases::Find(name);
    // Without an "idle_0" frame the atlas's first frame stands in, so each skin atlas must have at
    // least one.
    std::string frame = a->Find("idle_0") ? "idle_0" : a->frames.begin()->first;
    if (Place(name + "/" + frame, x, y, 1.6f, root)) ++placed;
    x += 1.6f;
  }
  // Material looks on the first character frame: glow, half alpha through _BaseColor, red tint, mirrored.
  if (!skins.empty()) {
    const eng::SpriteAtlas* a = eng::SpriteAtlases::Find(skins.front());
    std::string sprite = skins.front() + "/" + (a->Find("idle_0") ? "idle_0" : a->frames.begin()->first);
    float lx = 0.4f, ly = 1.6f;
    if (auto* g = Place(sprite, lx, ly, 1.8f, root)) g->material().EnableKeyword(Tavro::kGodLikeKeyword);
    if (auto* h = Place(sprite, lx + 1.9f, ly, 1.8f, root))
      h->material().SetColor(eng::Material::kBaseColor, {1, 1, 1, 0.45f});
    if (auto* t = Place(sprite, lx + 3.8f, ly, 1.8f, root)) t->color = {1, 0.45f, 0.45f, 1};
    // Multiplies the scale Place has set instead of replacing it, so the sprite still fits its
    // cell.
    if (auto* m = Place(sprite, lx + 5.7f, ly, 1.8f, root))
      m->transform()->SetLocalScale(eng::Vec3::Scale(m->transform()->localScale(), {1, 1, -1}));
    placed += 4;
  }
  // Every effect, simulated to a moment where it is in full swing.
  float ex = 8.6f;
  // The 13 effects run from x = 8.6 to 25.4, to the right of the looks, whose last cell ends at
  // 7.9. They are not counted in the result.
  for (const char* path : kEffects) {
    auto* go = eng::GameObject::Create(path, root);
    go->transform()->SetPosition({ex, 2.4f, 0});
    auto* ps = go->AddComponent<eng::ParticleSystem>();
    ps->SetDefinition(eng::ParticleDefinitions::Load(path));
    ps->playOnEnable = false;
    ps->Play();
    // Nine steps of 1/60 s bring the effect to 0.15 s before the scene's first frame is drawn.
    for (int i = 0; i < 9; ++i) ps->Simulate(1.0f / 60.0f);
    ex += 1.4f;
  }
  return placed;
}

eng::GameObject* BuildTestMap() {
  const std::string file = eng::Resources::FindFile(kTestMapResource, {".tmj"});
  if (file.empty())
    throw eng::AssetError(std::string(kTestMapResource) + ".tmj", "", "", "not found under any resource root");
  // The map's classes are the gallery's own sprite-only prefabs, not the game's.
  const std::string previous = eng::TiledLevel::PrefabFolder();
  // The prefab folder is a setting shared by all map building, so both the normal and the throwing
  // path must put the previous one back.
  eng::TiledLevel::SetPrefabFolder("Gallery");
  try {
    eng::GameObject* root = eng::TiledLevel::BuildMap(file);
    eng::TiledLevel::SetPrefabFolder(previous);
    return root;
  } catch (...) {
    eng::TiledLevel::SetPrefabFolder(previous);
    throw;
  }
}

void RegisterGalleryScene() {
  eng::SceneManager::RegisterSceneName(kGallerySceneName);
  eng::SceneManager::RegisterSceneName(kTestMapSceneName);
  eng::SceneManager::RegisterBuilder([](const std::string& name) {
    if (name == kGallerySceneName) {
      EnsureAtlasesLoaded();
      BuildGallery();
      return true;
    }
    if (name == kTestMapSceneName) {
      EnsureAtlasesLoaded();
      BuildTestMap();
      return true;
    }
    // False tells the SceneManager that this builder made nothing for the name.
    return false;
  });
}

}  // namespace Tavro::Desktop
