// PhysicHelper: which game component a collider belongs to (bricks, hidden-item tiles, enemies, map,
// moving and one-way platforms), answered from dictionaries built once when the level starts.
// Depends on engine/physics and the scene singleton holders; the value types are the level world's
// and the enemies' components.
#pragma once

#include <unordered_map>

#include "engine/physics/Collider2D.h"
#include "sdk/core/Holders/SceneSingletons.h"

namespace Tavro {

class BasicBrick;
class ItemTile;
class AGroundMonster;
class AMapPlatform;
class MovingPlatform;
class OnewayPlatform;

/// The level's collider registry, reached through PhysicHelper::Instance() (a PersistentSingleton
/// holder, but not kept across scene loads: each level builds its own). On activation it registers
/// every collider of every active component of the six kinds, one entry per collider; a second
/// registry in the scene destroys its own object. Entries are never removed; objects created later
/// register themselves (AddGroundMonster, AddMovingPlatform). Lookups of unknown or null colliders
/// answer false / null. Main thread only.
class PhysicHelper : public Essentials::Scripts::Tools::PersistentSingleton<PhysicHelper> {
 public:
  std::string KindName() const override { return "PhysicHelper"; }

  /// One registered collider. Both sides are weak: a destroyed collider or component reads as not
  /// registered, so a freed collider's address reused by a new one never answers for the old owner.
  template <class T>
  struct Entry {
    eng::Ref<eng::Collider2D> collider;
    eng::Ref<T> component;
  };
  template <class T>
  using Cache = std::unordered_map<const eng::Collider2D*, Entry<T>>;

  Cache<BasicBrick> brickPlatformCache;
  Cache<ItemTile> hiddenItemCache;
  Cache<AGroundMonster> enemiesCache;
  Cache<AMapPlatform> platformsCache;
  Cache<MovingPlatform> movingPlatforms;
  Cache<OnewayPlatform> onewayPlatforms;

  void Awake() override;

  bool ColliderIsOneWayPlatform(const eng::Collider2D* collider) const;
  bool ColliderHasBrickComponent(const eng::Collider2D* collider) const;
  bool TryGetMovigPlatform(const eng::Collider2D* collider, MovingPlatform*& platform) const;
  void AddMovingPlatform(const eng::Collider2D* collider, MovingPlatform* platform);
  void AddGroundMonster(const eng::Collider2D* collider, AGroundMonster* monster);
  bool TryGetBasicBrick(const eng::Collider2D* collider, BasicBrick*& brick) const;
  bool ColliderHasHiddenItem(const eng::Collider2D* collider) const;
  bool ColliderIsEnemy(const eng::Collider2D* collider) const;
  bool ColliderIsPlatform(const eng::Collider2D* collider) const;
  bool TryGetEnemy(const eng::Collider2D* collider, AGroundMonster*& monster) const;
  /// The tile of a collider that ColliderHasHiddenItem confirmed; null for any other collider.
  ItemTile* GetHiddenItem(const eng::Collider2D* collider) const;
  /// The enemy of a registered collider, or null.
  AGroundMonster* GetEnemy(const eng::Collider2D* collider) const;
  bool TryGetPlatform(const eng::Collider2D* collider, AMapPlatform*& platform) const;

 private:
  void Fill();
  template <class T>
  static T* Lookup(const Cache<T>& cache, const eng::Collider2D* collider) {
    if (!collider) return nullptr;
    auto it = cache.find(collider);
    if (it == cache.end() || it->second.collider.get() != collider) return nullptr;
    return it->second.component.get();
  }
};

}  // namespace Tavro
