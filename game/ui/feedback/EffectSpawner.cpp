// Particle-effect templates loaded one per frame, and pooled copies of them.
#include "game/ui/feedback/EffectSpawner.h"

#include "engine/render/ParticleDefinition.h"
#include "engine/render/ParticleSystem.h"
#include "engine/res/ObjectPool.h"

namespace Tavro {

namespace {
// Runs the loading routine; lives on the hidden holder so that scene loads do not cut it short.
class EffectSpawnerHost : public eng::Component {
 public:
  std::string KindName() const override { return "EffectSpawnerHost"; }
};

// A Ref, so that Holder() can notice when the object is gone and build a new one.
eng::Ref<eng::GameObject> gHolder;
}  // namespace

eng::GameObject* EffectSpawner::Holder() {
  if (eng::GameObject* holder = gHolder.get()) return holder;
  eng::GameObject* holder = eng::GameObject::Create("[EffectSpawner]");
  holder->AddComponent<EffectSpawnerHost>();
  eng::DontDestroyOnLoad(holder);
  gHolder = holder;
  return holder;
}

eng::Routine EffectSpawner::Init() {
  _dict.clear();
  co_await eng::NextFrame{};
  for (int v = 0; v < kEfxCount; ++v) {
    const EFX efx = static_cast<EFX>(v);
    // A failed load is stored as null; Spawn then tries that effect again when it is asked for.
    _dict[efx] = GetEffect(efx);
    // No wait follows the last effect: 13 effects take 12 waits here plus the one before the loop.
    if (v + 1 < kEfxCount) co_await eng::NextFrame{};
  }
}

void EffectSpawner::StartInit() { Holder()->GetComponent<EffectSpawnerHost>()->StartCoroutine(Init()); }

eng::GameObject* EffectSpawner::GetEffect(EFX efx) {
  const std::string path = EFXResource(efx);
  if (path.empty()) return nullptr;
  auto definition = eng::ParticleDefinitions::Load(path);
  if (!definition) return nullptr;
  // Names the object after the part behind the first slash: "FX/BigSplash" gives "BigSplash".
  // Without a slash, npos + 1 wraps to 0 and the whole path is kept.
  eng::GameObject* effect = eng::GameObject::Create(path.substr(path.find('/') + 1), Holder()->transform());
  // Inactive before the system is added, so the template itself never plays.
  effect->SetActive(false);
  auto* system = effect->AddComponent<eng::ParticleSystem>();
  system->definitionPath = path;
  system->SetDefinition(definition);
  return effect;
}

eng::GameObject* EffectSpawner::Spawn(EFX efx, eng::Vec3 position) {
  eng::GameObject* effect = nullptr;
  // Uses find rather than [], so a lookup adds no empty entry. A null or destroyed template falls
  // through to the load below.
  if (auto it = _dict.find(efx); it != _dict.end()) effect = it->second.get();
  if (!effect) {
    effect = GetEffect(efx);
    if (!effect) return nullptr;
    _dict[efx] = effect;
  }
  auto& pool = eng::ObjectPool::Current();
  eng::GameObject* copy = pool.Spawn(effect, {position.x, position.y, position.z - 0.5f});
  if (!copy) return nullptr;
  const auto* system = copy->GetComponent<eng::ParticleSystem>();
  // Arranges the return up front, with the duration as the delay, so callers should not hold on to
  // the copy past that time. A copy without a particle system gets a delay of 0.
  pool.Despawn(copy, system ? system->duration() : 0.0f);
  return copy;
}

int EffectSpawner::ReadyCount() {
  int n = 0;
  // The comparison adds 1 or 0, so null entries are left out: 13 entries with 2 failed loads give
  // 11.
  for (const auto& [efx, effect] : _dict) n += effect.get() != nullptr;
  return n;
}

}  // namespace Tavro
