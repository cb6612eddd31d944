// InvisibleTile: an item tile that cannot be seen or walked into until it is struck from below.
#pragma once

#include "game/world/ItemTile.h"

namespace Tavro {

class InvisibleTile : public ItemTile {
 public:
  /// The tile's renderer; disabled until the strike.
  eng::Ref<eng::SpriteRenderer> renderer;

  void Awake() override;
  void OnHit() override;
  bool IsActive() const override;
};

}  // namespace Tavro
