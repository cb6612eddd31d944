// MultiCoinBox: a box that gives a coin on each of several strikes.
#pragma once

#include <memory>

#include "game/world/ItemTile.h"

namespace eng {
class Prefab;
class GameObject;
}  // namespace eng

namespace Tavro {

class MultiCoinBox : public ItemTile {
 public:
  /// Coins left.
  int time = 5;
  /// The coin object released per strike (a prefab or a template object in the scene).
  std::shared_ptr<eng::Prefab> coinPrefab;
  eng::Ref<eng::GameObject> coinTemplate;

  void Awake() override;
  void OnHit() override;
};

}  // namespace Tavro
