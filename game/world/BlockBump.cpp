// The bump of struck blocks and the sweep that kills enemies standing on them.
#include "game/world/BlockBump.h"

#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/Tweens.h"
#include "game/Layers.h"
#include "game/enemies/AGroundMonster.h"

namespace Tavro {

// `origin` is in the parent's space and is also where the move ends, so the block settles where it
// began. Pass true for `keepAfterPlay` when the bump is restarted on later strikes, as BasicBrick
// does; ItemTile plays it once and passes false.
eng::Sequence BuildBump(eng::Transform* block, eng::Vec3 origin, bool keepAfterPlay) {
  eng::Sequence bump = eng::Tweens::Sequence();
  bump.Append(eng::Tweens::LocalMove(block, origin + eng::Vec3{0.0f, 1.0f, 0.0f}, 0.25f))
      .Append(eng::Tweens::LocalMove(block, origin, 0.2f))
      .SetEase(eng::Ease::OutQuad)
      .SetAutoKill(!keepAfterPlay)
      .Pause();
  return bump;
}

void SweepEnemiesAbove(eng::Vec3 blockPosition) {
  for (float dx : {0.5f, -0.5f}) {
    // A block at (3, 2) is probed from (3.5, 2.5) and (2.5, 2.5), both up to y 3.
    const eng::Vec2 origin{blockPosition.x + dx, blockPosition.y + 0.5f};
    auto hit = eng::Physics2D::Raycast(origin, {0.0f, 1.0f}, 0.5f, Layers::kEnemyMask);
    if (!hit) continue;
    if (AGroundMonster* enemy = AGroundMonster::FromCollider(hit.collider)) enemy->DeadByBullet();
  }
}

}  // namespace Tavro
