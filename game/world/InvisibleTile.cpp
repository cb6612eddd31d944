// InvisibleTile: hidden and passable until struck from below.
#include "game/world/InvisibleTile.h"

#include "engine/render/SpriteRenderer.h"

namespace Tavro {

void InvisibleTile::Awake() {
  ItemTile::Awake();
  if (!renderer) renderer = Mesh();
  if (renderer) renderer->SetEnabled(false);
}

void InvisibleTile::OnHit() {
  if (!_getHit && renderer) renderer->SetEnabled(true);
  ItemTile::OnHit();
}

bool InvisibleTile::IsActive() const { return renderer && renderer->enabled(); }

}  // namespace Tavro
