// BasicBrick: bumps, or breaks for a tall player; kills enemies standing on it either way.
#include "game/world/BasicBrick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/world/BlockBump.h"
#include "game/world/LevelLinks.h"

namespace Tavro {

void BasicBrick::Awake() {
  origin = transform()->localPosition();
  _sequence = BuildBump(transform(), origin, true);
}

void BasicBrick::OnHit(bool canBreak) {
  if (canBreak) {
    gameObject()->SetActive(false);
    Links::PlaySfx(Links::Sfx::BreakBrick);
    Links::SpawnEfx(Links::Efx::BreakBrick, transform()->position());
  } else {
    _sequence.Restart();
  }
  SweepEnemiesAbove(transform()->position());
}

}  // namespace Tavro
