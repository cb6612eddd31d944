// Tortoise: walks every physics step; its legs go when the withdraw animation passes its mark.
#include "game/enemies/Tortoise.h"

#include "engine/core/GameObject.h"

namespace Tavro {

void Tortoise::FixedUpdate() { WalkStep(); }

void Tortoise::WrapIntoShield(bool wrap) {
  ShellMonster::WrapIntoShield(wrap);
  if (!wrap && snailMeet) snailMeet->SetActive(true);
}

void Tortoise::DisableLeg() {
  if (snailMeet) snailMeet->SetActive(false);
}

}  // namespace Tavro
