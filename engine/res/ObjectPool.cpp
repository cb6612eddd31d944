// ObjectPool: free lists per template and delayed returns driven by game time.
#include "engine/res/ObjectPool.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/res/Instantiate.h"
#include "engine/res/Prefab.h"

namespace eng {

// Keeps despawned copies of a template deactivated for reuse instead of destroying them. Both
// Spawn forms go through Take, which pops a copy from the template's free list or makes a new one;
// Despawn and the pass after each update go through Return, which puts the copy back. _entries
// holds the state of a copy by its address and loses it when the object is destroyed, while a free
// list may go on holding references to dead copies until Take pops them.
ObjectPool& ObjectPool::Current() { return *World::Current().GetOrAddSystem<ObjectPool>(); }

GameObject* ObjectPool::Take(const void* key, Vec3 position, Quat rotation, Transform* parent,
                             const std::function<GameObject*()>& make) {
  GameObject* object = nullptr;
  Pool& pool = _pools[key];
  // Takes from the back, so the copy returned last is reused first. With a free list of A, B where
  // B was destroyed, B is popped and dropped, then A is taken.
  while (!pool.freeList.empty() && !object) {
    GameObject* candidate = pool.freeList.back().get();
    pool.freeList.pop_back();
    if (candidate && !candidate->IsDestroyed()) object = candidate;
  }
  if (object) {
    // The parent is set first, because the world position and rotation set next must hold under
    // the new parent.
    object->transform()->SetParent(parent, false);
    object->transform()->SetPosition(position);
    object->transform()->SetRotation(rotation);
  } else {
    object = make();
    if (!object) return nullptr;
  }
  // The entry is filled in before SetActive and OnSpawn, so code they call already sees the copy
  // as taken.
  Entry& entry = _entries[object];
  entry.templateKey = key;
  entry.free = false;
  entry.pendingDespawn = false;
  ++entry.generation;
  object->SetActive(true);
  for (IPoolable* p : object->GetComponentsInChildren<IPoolable>(true)) p->OnSpawn();
  return object;
}

GameObject* ObjectPool::Spawn(GameObject* templateObject, Vec3 position, Quat rotation, Transform* parent) {
  if (!templateObject) return nullptr;
  Ref<GameObject> templ(templateObject);
  return Take(templateObject, position, rotation, parent,
              [&]() -> GameObject* { return templ ? Instantiate(templ.get(), position, rotation, parent) : nullptr; });
}

GameObject* ObjectPool::Spawn(const std::shared_ptr<Prefab>& prefab, Vec3 position, Quat rotation, Transform* parent) {
  if (!prefab) return nullptr;
  // Must come before Take, which creates the pool and so marks the prefab as already kept. Holding
  // the prefab also keeps its address, the key, from passing to another one.
  if (!_pools.count(prefab.get())) _keptPrefabs.push_back(prefab);
  return Take(prefab.get(), position, rotation, parent,
              [&]() -> GameObject* { return Instantiate(*prefab, position, rotation, parent); });
}

void ObjectPool::Return(GameObject* object, Entry& entry) {
  // Runs while the copy is still active and its entry still counts as spawned.
  for (IPoolable* p : object->GetComponentsInChildren<IPoolable>(true)) p->OnDespawn();
  entry.free = true;
  entry.pendingDespawn = false;
  object->SetActive(false);
  _pools[entry.templateKey].freeList.emplace_back(object);
}

void ObjectPool::Despawn(GameObject* object) {
  if (!object || object->IsDestroyed()) return;
  auto it = _entries.find(object);
  if (it == _entries.end()) {
    Debug::LogWarning("ObjectPool: '" + object->Path() + "' was not spawned from a pool; destroying it");
    Destroy(object);
    return;
  }
  if (it->second.free) return;
  Return(object, it->second);
}

void ObjectPool::Despawn(GameObject* object, float delaySeconds) {
  if (delaySeconds <= 0) return Despawn(object);
  if (!object || object->IsDestroyed()) return;
  auto it = _entries.find(object);
  if (it == _entries.end()) {
    Destroy(object, delaySeconds);
    return;
  }
  if (it->second.free) return;
  it->second.pendingDespawn = true;
  // A later call overwrites this: a delay of 2 at time 10 gives 12, and a delay of 5 at time 11
  // then moves it to 16.
  it->second.despawnAt = Time::time() + delaySeconds;
  it->second.pendingGeneration = it->second.generation;
}

void ObjectPool::Prewarm(GameObject* templateObject, int count) {
  if (!templateObject) return;
  for (int i = 0; i < count; ++i) {
    GameObject* copy = Instantiate(templateObject, templateObject->transform()->position(),
                                   templateObject->transform()->rotation(), nullptr);
    if (!copy) return;
    // The copy goes straight to the free list without OnSpawn or OnDespawn; Take gives it its real
    // parent and place later.
    Entry& e = _entries[copy];
    e.templateKey = templateObject;
    e.free = true;
    copy->SetActive(false);
    _pools[templateObject].freeList.emplace_back(copy);
  }
}

void ObjectPool::Prewarm(const std::shared_ptr<Prefab>& prefab, int count) {
  if (!prefab) return;
  if (!_pools.count(prefab.get())) _keptPrefabs.push_back(prefab);
  for (int i = 0; i < count; ++i) {
    GameObject* copy = Instantiate(*prefab);
    Entry& e = _entries[copy];
    e.templateKey = prefab.get();
    e.free = true;
    copy->SetActive(false);
    _pools[prefab.get()].freeList.emplace_back(copy);
  }
}

// Counts entries rather than the free list, which can still hold destroyed copies.
int ObjectPool::FreeCount(const void* templateKey) const {
  int n = 0;
  for (auto& [obj, e] : _entries)
    if (e.templateKey == templateKey && e.free && !obj->IsDestroyed()) ++n;
  return n;
}

int ObjectPool::ActiveCount(const void* templateKey) const {
  int n = 0;
  for (auto& [obj, e] : _entries)
    if (e.templateKey == templateKey && !e.free && !obj->IsDestroyed()) ++n;
  return n;
}

void ObjectPool::OnAfterUpdate() {
  const double now = Time::time();
  // Collected first, because OnDespawn may spawn or destroy pooled objects and so change _entries
  // during the walk.
  std::vector<GameObject*> due;
  for (auto& [obj, e] : _entries)
    if (e.pendingDespawn && !e.free && e.pendingGeneration == e.generation && now + 1e-9 >= e.despawnAt)
      due.push_back(obj);
  // Entries are keyed by address; return them in a fixed order (due time, then creation) so that
  // which pooled copy is reused next does not depend on where the allocator put them.
  std::sort(due.begin(), due.end(), [this](GameObject* a, GameObject* b) {
    const double ta = _entries.at(a).despawnAt, tb = _entries.at(b).despawnAt;
    return ta != tb ? ta < tb : a->GetInstanceID() < b->GetInstanceID();
  });
  for (GameObject* obj : due) {
    // An earlier Return in this loop may have led to this entry being erased, so it is looked up
    // again.
    auto it = _entries.find(obj);
    if (it != _entries.end() && !obj->IsDestroyed()) Return(obj, it->second);
  }
}

void ObjectPool::OnObjectDestroyed(GameObject* object) { _entries.erase(object); }

}  // namespace eng
