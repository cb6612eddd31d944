// Spawning flying reward icons.
#include "game/ui/feedback/ResourceFlyManager.h"

#include "engine/core/GameObject.h"
#include "engine/res/ObjectPool.h"

namespace Tavro {

// Spawns a burst of pooled icons at one point and hands each to its own FlyResource, which does
// the flying. The shorter overload checks the kind before indexing Pairs for the default counter,
// then passes on to the longer one, which checks again because it can be called directly.
void ResourceFlyManager::SpawnResource(int type, int number, eng::Vec3 position) {
  if (type < 0 || type >= static_cast<int>(Pairs.size())) return;
  SpawnResource(type, number, position, Pairs[static_cast<std::size_t>(type)].Target.get());
}

void ResourceFlyManager::SpawnResource(int type, int number, eng::Vec3 position, eng::Image* target) {
  if (number <= 0 || type < 0 || type >= static_cast<int>(Pairs.size())) return;
  Tavro::FlyResource* icon = Pairs[static_cast<std::size_t>(type)].FlyResource.get();
  if (!icon) return;
  auto& pool = eng::ObjectPool::Current();
  for (int i = 0; i < number; ++i) {
    eng::GameObject* copy = pool.Spawn(icon->gameObject(), position, eng::Quat::Identity(), transform());
    if (!copy) continue;
    // With maxSpawnTime 1 and number 5, the icons wait 0, 0.2, 0.4, 0.6 and 0.8 seconds.
    if (auto* fly = copy->GetComponent<Tavro::FlyResource>())
      fly->StartMoveToTarget(position, target, maxSpawnTime / static_cast<float>(number) * static_cast<float>(i));
  }
}

void ResourceFlyManager::AddCoin() { SpawnResource(kCoin, 15, transform()->position()); }

}  // namespace Tavro
