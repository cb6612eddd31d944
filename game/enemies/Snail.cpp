// Snail: crawls under its animation hook; body hidden at once in the shell.
#include "game/enemies/Snail.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace Tavro {

void Snail::WrapIntoShield(bool wrap) {
  if (animator) animator->SetBool(ro_AnimationShieldHash, wrap);
  if (snailMeet) snailMeet->SetActive(!wrap);
}

void Snail::UpdateMove() { WalkStep(); }

}  // namespace Tavro
