// Springy: launches the player who lands on it.
#include "game/world/Springy.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/controller/PlayerController.h"

namespace Tavro {

void Springy::Awake() {
  // An Animator on the object itself is preferred; the children are searched only when it has
  // none.
  _animator = GetComponent<eng::Animator>();
  if (!_animator) _animator = GetComponentInChildren<eng::Animator>(true);
  _jumpHash = eng::Animator::StringToHash("Jump");
}

void Springy::OnHit(PlayerController* playerController) {
  // The two reactions are independent: without an Animator the player is still launched.
  if (_animator) _animator->SetTrigger(_jumpHash);
  if (playerController) playerController->SetGroundMovement(effectSpeed);
}

}  // namespace Tavro
