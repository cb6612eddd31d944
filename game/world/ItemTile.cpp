// ItemTile: one strike releases the hidden item, shows the used look and pays a coin tile's coin.
#include "game/world/ItemTile.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/controller/PhysicHelper.h"
#include "game/data/GameDataHandler.h"
#include "game/ui/feedback/EffectSpawner.h"
#include "game/world/AConsumItem.h"
#include "game/world/BlockBump.h"

namespace Tavro {

void ItemTile::Awake() {
  origin = transform()->localPosition();
  _sequence = BuildBump(transform(), origin, false);
  if (hiddenItem) hiddenItem->gameObject()->SetActive(false);
}

eng::SpriteRenderer* ItemTile::Mesh() const {
  // The tile's own renderer wins over one on a child.
  if (auto* own = GetComponent<eng::SpriteRenderer>()) return own;
  return GetComponentInChildren<eng::SpriteRenderer>(true);
}

void ItemTile::ShowSecondMesh() {
  // With no used look named, the sprite stays and its animator keeps running.
  if (secondMesh.empty()) return;
  if (eng::SpriteRenderer* mesh = Mesh()) {
    mesh->sprite = secondMesh;
    // The unstruck tile may shine through an animation; the used look is a still frame.
    if (auto* anim = mesh->GetComponent<eng::Animator>()) anim->SetEnabled(false);
  }
}

// InvisibleTile shows its renderer before calling this, while `_getHit` is still false; setting
// the flag here makes that reveal happen once too.
void ItemTile::OnHit() {
  // `ChangeStatus` sets the same flag, so a tile marked that way gives no bump, item or coin.
  if (_getHit) return;
  _sequence.Play();
  if (hiddenItem) {
    // `Awake` switched the item off, so it is woken before its animation starts.
    hiddenItem->gameObject()->SetActive(true);
    hiddenItem->DoAnim();
  }
  ShowSecondMesh();
  _getHit = true;
  // The coin depends on `itemType` alone and is paid even when `hiddenItem` is not set.
  if (itemType == ItemType::Coin) GameDataHandler::Instance()->IncreaseCoin(1, "OnHit");
  EffectSpawner::Spawn(EFX::BoxImpact, transform()->position());
  SweepEnemiesAbove(transform()->position());
}

// InvisibleTile overrides this to follow its renderer, which lets a fireball pass over it until it
// is struck.
bool ItemTile::IsActive() const { return true; }

ItemTile* ItemTile::FromCollider(eng::Collider2D* collider) {
  if (!collider) return nullptr;
  if (PhysicHelper::HasInstance()) {
    PhysicHelper* registry = PhysicHelper::Instance();
    // Null is an ordinary answer: Bullet then treats the hit as plain ground and bounces.
    return registry->ColliderHasHiddenItem(collider) ? registry->GetHiddenItem(collider) : nullptr;
  }
  return collider->GetComponent<ItemTile>();
}

}  // namespace Tavro
