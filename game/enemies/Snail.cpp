// Snail: crawls under its animation hook; body hidden at once in the shell.
#include "game/enemies/Snail.h"

#include "engine/core/GameObject.h"

namespace Tavro {

void Snail::WrapIntoShield(bool wrap) {
  ShellMonster::WrapIntoShield(wrap);
  if (snailMeet) snailMeet->SetActive(!wrap);
}

void Snail::UpdateMove() { WalkStep(); }

}  // namespace Tavro
