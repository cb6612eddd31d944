/*
 * Runs the shot before the punch, so one call can do both, and reports the stop through the
 * caller's movementX.
 */
#include "game/controller/ShootAndPunch.h"

#include "game/controller/HandEquipment.h"
#include "game/controller/InputSystem.h"
#include "game/controller/PlayerController.h"
#include "game/ui/feedback/AudioWrapper.h"

namespace Tavro {

void ShootAndPunch(PlayerController* player, InputSystem* input, eng::Animator* animator, int shootHash,
                   float& movementX) {
  if (!input) return;
  // CanShoot also takes the payment, so input is tested first; swapped, idle steps would cost
  // fireballs or coins.
  if (input->GetInput(InputType::Shoot) && player->CanShoot()) {
    if (animator) animator->SetTrigger(shootHash);
    movementX = 0.0f;
    player->SpawnBullet();
    AudioWrapper::Instance()->PlaySFX(SFX::ThrowBomb);
  }
  if (input->GetInput(InputType::Punch) && player->handEquipment) player->handEquipment->Punch();
}

}  // namespace Tavro
