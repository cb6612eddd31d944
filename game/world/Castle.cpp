// Castle: opens its door for the arriving player.
#include "game/world/Castle.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace Tavro {

void Castle::OpenDoor() {
  if (animator) animator->SetTrigger("OpenDoor");
  if (effect) effect->SetActive(true);
}

}  // namespace Tavro
