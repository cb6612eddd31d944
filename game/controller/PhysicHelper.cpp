// The collider registry: built from the active components of the level when it is activated.
#include "game/controller/PhysicHelper.h"

#include "engine/core/GameObject.h"
#include "game/enemies/AGroundMonster.h"
#include "game/world/AMapPlatform.h"
#include "game/world/BasicBrick.h"
#include "game/world/ItemTile.h"
#include "game/world/MovingPlatform.h"
#include "game/world/OnewayPlatform.h"

namespace Tavro {

namespace {
// Keys every collider on the component's own object to that component, so an object with two
// colliders gets two entries; colliders on child objects are not entered by this lookup.
template <class T>
void AddAll(PhysicHelper::Cache<T>& cache) {
  for (T* component : eng::FindObjectsOfType<T>())
    for (eng::Collider2D* collider : component->gameObject()->template GetComponents<eng::Collider2D>())
      cache[collider] = {collider, component};
}

template <class T>
bool Has(const PhysicHelper::Cache<T>& cache, const eng::Collider2D* collider) {
  // Has applies the same test as Lookup: the key is a bare address, so the entry counts only while
  // its weak reference still yields this very collider and the component is alive.
  if (!collider) return false;
  auto it = cache.find(collider);
  return it != cache.end() && it->second.collider.get() == collider && it->second.component;
}
}  // namespace

void PhysicHelper::Awake() {
  // Replaces the holder's activation: not kept across loads; each level builds its own registry.
  if (Instance() != this) {
    // The surplus registry leaves before Fill, so its caches stay empty; its whole object goes,
    // not just this component.
    eng::Destroy(gameObject());
    return;
  }
  Fill();
}

// The caches are filled independently, so a collider whose object carries both a BasicBrick and an
// ItemTile is found in both.
void PhysicHelper::Fill() {
  AddAll(brickPlatformCache);
  AddAll(hiddenItemCache);
  AddAll(enemiesCache);
  AddAll(platformsCache);
  AddAll(movingPlatforms);
  AddAll(onewayPlatforms);
}

bool PhysicHelper::ColliderIsOneWayPlatform(const eng::Collider2D* c) const { return Has(onewayPlatforms, c); }
bool PhysicHelper::ColliderHasBrickComponent(const eng::Collider2D* c) const { return Has(brickPlatformCache, c); }
bool PhysicHelper::ColliderHasHiddenItem(const eng::Collider2D* c) const { return Has(hiddenItemCache, c); }
bool PhysicHelper::ColliderIsEnemy(const eng::Collider2D* c) const { return Has(enemiesCache, c); }
bool PhysicHelper::ColliderIsPlatform(const eng::Collider2D* c) const { return Has(platformsCache, c); }

bool PhysicHelper::TryGetMovigPlatform(const eng::Collider2D* c, MovingPlatform*& platform) const {
  // The output is written on failure too: it becomes null, and the caller's earlier value is lost.
  platform = Lookup(movingPlatforms, c);
  return platform != nullptr;
}

bool PhysicHelper::TryGetBasicBrick(const eng::Collider2D* c, BasicBrick*& brick) const {
  brick = Lookup(brickPlatformCache, c);
  return brick != nullptr;
}

bool PhysicHelper::TryGetEnemy(const eng::Collider2D* c, AGroundMonster*& monster) const {
  monster = Lookup(enemiesCache, c);
  return monster != nullptr;
}

bool PhysicHelper::TryGetPlatform(const eng::Collider2D* c, AMapPlatform*& platform) const {
  platform = Lookup(platformsCache, c);
  return platform != nullptr;
}

ItemTile* PhysicHelper::GetHiddenItem(const eng::Collider2D* c) const { return Lookup(hiddenItemCache, c); }
AGroundMonster* PhysicHelper::GetEnemy(const eng::Collider2D* c) const { return Lookup(enemiesCache, c); }

void PhysicHelper::AddMovingPlatform(const eng::Collider2D* c, MovingPlatform* platform) {
  // Assigning through the key replaces a leftover entry at a reused address. The cast is needed
  // because the weak reference holds a non-const collider.
  if (c && platform) movingPlatforms[c] = {const_cast<eng::Collider2D*>(c), platform};
}

void PhysicHelper::AddGroundMonster(const eng::Collider2D* c, AGroundMonster* monster) {
  // Fill runs only once, in Awake, so a monster spawned afterwards is unknown to ColliderIsEnemy
  // and GetEnemy until it is added here.
  if (c && monster) enemiesCache[c] = {const_cast<eng::Collider2D*>(c), monster};
}

}  // namespace Tavro
