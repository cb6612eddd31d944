// ItemTile: a tile that bumps once, shows its used look and releases the item hidden in it.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/world/ItemType.h"

namespace eng {
class Collider2D;
class SpriteRenderer;
}  // namespace eng

namespace Tavro {

class AConsumItem;

/// An item tile. The "mesh" of the tile is its sprite: `secondMesh` is the used look's frame name.
class ItemTile : public eng::Component {
 public:
  ItemType itemType = ItemType::Coin;
  /// Sprite frame shown after the strike ("atlas/frame").
  std::string secondMesh;
  eng::Ref<AConsumItem> hiddenItem;
  eng::Vec3 origin{};

  /// Activation set-up: records `origin`, builds the bump, hides the item.
  void Awake() override;
  /// A strike from below (the raycast controller, while the player rises).
  virtual void OnHit();
  /// Whether the tile is solid for sideways and downward rays and for fireballs.
  virtual bool IsActive() const;
  /// Marks the tile as struck without any other effect (authored animation events).
  void ChangeStatus() { _getHit = true; }
  bool GetHit() const { return _getHit; }

  /// The hidden-item tile of a collider: the collider registry's answer while a level registry
  /// exists (null for a collider it does not list), else the collider object's own tile.
  static ItemTile* FromCollider(eng::Collider2D* collider);

 protected:
  /// The tile's sprite renderer (on its own object or a child), or null.
  eng::SpriteRenderer* Mesh() const;
  void ShowSecondMesh();

  eng::Sequence _sequence;
  bool _getHit = false;
};

}  // namespace Tavro
