// ResourceFlyManager: spawns flying reward icons (coins, fireballs, mushrooms) from the object pool
// and sends them to their counters. Depends on FlyResource and engine/res (object pool).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "game/ui/feedback/FlyResource.h"
#include "sdk/core/Holders/SceneSingletons.h"

namespace Tavro {

/// Kept across scene loads (PersistentSingleton). Icon kinds: 0 coins, 1 fireballs, 2 mushrooms.
/// Main thread only.
class ResourceFlyManager : public Essentials::Scripts::Tools::PersistentSingleton<ResourceFlyManager> {
 public:
  /// An icon template and the counter image its icons fly to by default.
  struct Pair {
    eng::Ref<Tavro::FlyResource> FlyResource;
    eng::Ref<eng::Image> Target;
  };
  static constexpr int kCoin = 0;
  static constexpr int kFireball = 1;
  static constexpr int kMushroom = 2;

  std::string KindName() const override { return "ResourceFlyManager"; }

  /// `number` icons of kind `type` from `position` to the kind's counter, their starts spread
  /// evenly over maxSpawnTime (icon i starts after maxSpawnTime / number * i). Nothing when number <= 0
  /// or the kind has no template.
  void SpawnResource(int type, int number, eng::Vec3 position);
  /// Same, flying to `target`.
  void SpawnResource(int type, int number, eng::Vec3 position, eng::Image* target);
  /// 15 coin icons from the manager's own position to the coin counter.
  void AddCoin();

  std::vector<Pair> Pairs;
  /// Seconds over which the icons of one call start.
  float maxSpawnTime = 1.0f;
};

}  // namespace Tavro
