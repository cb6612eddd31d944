// MultiCoinBox: a coin per strike until `time` runs out; the used look from the last coin on.
#include "game/world/MultiCoinBox.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/res/Instantiate.h"
#include "engine/res/Prefab.h"
#include "game/data/GameDataHandler.h"
#include "game/ui/feedback/EffectSpawner.h"
#include "game/world/BlockBump.h"
#include "game/world/Pickups.h"

namespace Tavro {

// Records the rest position and builds one reusable bump around it, which each paying strike
// replays while it releases a coin, credits it and sweeps the enemies above.
void MultiCoinBox::Awake() {
  origin = transform()->localPosition();
  _sequence = BuildBump(transform(), origin, true);
}

void MultiCoinBox::OnHit() {
  if (time <= 0) return;
  // Tested before the decrement so that the look changes on the strike that pays the last coin:
  // starting from 5, the fifth strike sees 1 and leaves 0, and a sixth returns above.
  if (time == 1) ShowSecondMesh();
  --time;
  _sequence.Restart();
  eng::GameObject* coin = nullptr;
  if (coinPrefab) {
    coin = eng::Instantiate(*coinPrefab, transform()->position(), eng::Quat::Identity(), transform());
  } else if (coinTemplate) {
    coin = eng::Instantiate(coinTemplate.get(), transform()->position(), eng::Quat::Identity(), transform());
  }
  if (coin) {
    coin->SetActive(true);
    if (auto* visual = coin->GetComponent<Coin>()) visual->DoAnim();
  }
  GameDataHandler::Instance()->IncreaseCoin(1, "OnHit");
  EffectSpawner::Spawn(EFX::BoxImpact, transform()->position());
  SweepEnemiesAbove(transform()->position());
}

}  // namespace Tavro
