// ShootAndPunch: the shot and punch handling both movements run every step.
#pragma once

#include "engine/anim/Animator.h"

namespace Tavro {

class InputSystem;
class PlayerController;

/// A pressed Shoot that the player can pay for fires a fireball (shoot trigger, horizontal movement
/// stopped, sound); a pressed Punch punches with the grab hand when one is equipped.
void ShootAndPunch(PlayerController* player, InputSystem* input, eng::Animator* animator, int shootHash,
                   float& movementX);

}  // namespace Tavro
