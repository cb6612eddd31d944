// IngameManager: the level's coin and star counters and its revive entry point.
#pragma once

#include "engine/core/Object.h"
#include "sdk/core/Holders/SceneSingletons.h"

namespace Tavro {

class PlayerController;

/// Reached through `HumbleSingleton<IngameManager>`. Entry points for the level's controls.
class IngameManager : public Essentials::Scripts::Tools::HumbleSingleton<IngameManager> {
 public:
  /// The player; found in the scene when first enabled if not set.
  eng::Ref<PlayerController> playerController;

  void Start() override;
  /// The player's `Revive()`.
  void Revive();
  void CollectCoin(int amount) { _coin += amount; }
  void CollectStar(int amount) { _star += amount; }
  int Coin() const { return _coin; }
  int Star() const { return _star; }

 private:
  int _coin = 0;
  int _star = 0;
};

}  // namespace Tavro
