// ObjectPool: reusable copies of templates (prefabs or scene objects), one pool per World.
// Depends on Instantiate and core (World systems, time).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace eng {

class Prefab;

/// Implemented by components that reset themselves when their object is taken from the pool.
class IPoolable {
 public:
  virtual ~IPoolable() = default;
  /// Called after the copy was placed and activated (after its OnEnable). Must not despawn the object
  /// synchronously from here (use a delay of at least one frame).
  virtual void OnSpawn() = 0;
  /// Called just before the copy is deactivated and returned to the pool.
  virtual void OnDespawn() {}
};

/// Pools of copies, per template, for the current World (an EngineSystem; get it with
/// ObjectPool::Current()). Spawn takes a free copy or makes one; Despawn deactivates it and returns
/// it at once or after a delay of game time. Pooled copies that were destroyed (e.g. with their scene)
/// are simply dropped from the pool. Main thread only.
class ObjectPool : public EngineSystem {
 public:
  /// The pool system of the current World (created on first use).
  static ObjectPool& Current();

  /// Takes a copy of `templateObject` (a free one or a new clone), puts it under `parent` at the world
  /// position and rotation, activates it and calls OnSpawn of its IPoolable components. nullptr for a
  /// null template.
  GameObject* Spawn(GameObject* templateObject, Vec3 position, Quat rotation = Quat::Identity(),
                    Transform* parent = nullptr);
  /// Same for a prefab template.
  GameObject* Spawn(const std::shared_ptr<Prefab>& prefab, Vec3 position, Quat rotation = Quat::Identity(),
                    Transform* parent = nullptr);
  /// Deactivates `object` and returns it to its pool now. An object that did not come from a pool is
  /// destroyed instead (with a warning); one already free is left alone.
  void Despawn(GameObject* object);
  /// Returns `object` after `delaySeconds` of game time, unless it was despawned (and perhaps spawned
  /// again) before that; a later call replaces an earlier pending one.
  void Despawn(GameObject* object, float delaySeconds);
  /// Makes copies up front so the first spawns do not clone during play.
  void Prewarm(GameObject* templateObject, int count);
  void Prewarm(const std::shared_ptr<Prefab>& prefab, int count);

  /// Free copies of a template (alive ones only).
  int FreeCount(const void* templateKey) const;
  /// Copies of a template currently spawned (alive ones only).
  int ActiveCount(const void* templateKey) const;

  void OnAfterUpdate() override;
  void OnObjectDestroyed(GameObject* object) override;

 private:
  struct Entry {
    const void* templateKey = nullptr;
    bool free = false;
    std::uint64_t generation = 0;  // bumped on every spawn, so stale delayed despawns are ignored
    bool pendingDespawn = false;
    double despawnAt = 0;
    std::uint64_t pendingGeneration = 0;
  };
  struct Pool {
    std::vector<Ref<GameObject>> freeList;
  };
  GameObject* Take(const void* key, Vec3 position, Quat rotation, Transform* parent,
                   const std::function<GameObject*()>& make);
  void Return(GameObject* object, Entry& entry);

  std::map<const void*, Pool> _pools;
  std::map<GameObject*, Entry> _entries;
  std::vector<std::shared_ptr<Prefab>> _keptPrefabs;  // prefab templates stay loaded while pooled
};

}  // namespace eng
