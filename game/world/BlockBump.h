// The bump of bricks and tiles and the enemy sweep above a struck block.
#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace eng {
class Transform;
}

namespace Tavro {

/// Builds the paused bump: up 1 unit over 0.25 s, back over 0.2 s, out-quadratic on the whole.
eng::Sequence BuildBump(eng::Transform* block, eng::Vec3 origin, bool keepAfterPlay);

/// Kills (as if shot) every registered enemy standing on the block: one upward probe of 0.5 from
/// (x + 0.5, y + 0.5) and one from (x - 0.5, y + 0.5) against layer 6, the block's position now.
void SweepEnemiesAbove(eng::Vec3 blockPosition);

}  // namespace Tavro
