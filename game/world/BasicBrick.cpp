// BasicBrick: bumps, or breaks for a tall player; kills enemies standing on it either way.
#include "game/world/BasicBrick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/ui/feedback/AudioWrapper.h"
#include "game/ui/feedback/EffectSpawner.h"
#include "game/world/BlockBump.h"

namespace Tavro {

void BasicBrick::Awake() {
  origin = transform()->localPosition();
  _sequence = BuildBump(transform(), origin, true);
}

void BasicBrick::OnHit(bool canBreak) {
  if (canBreak) {
    gameObject()->SetActive(false);
    AudioWrapper::Instance()->PlaySFX(SFX::BreakBrick);
    EffectSpawner::Spawn(EFX::BreakBrick, transform()->position());
  } else {
    _sequence.Restart();
  }
  SweepEnemiesAbove(transform()->position());
}

}  // namespace Tavro
