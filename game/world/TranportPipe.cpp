// TranportPipe: shrinks the player into this pipe, moves it to the target pipe and lets it out.
#include "game/world/TranportPipe.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/CameraRig.h"
#include "engine/tween/Tweens.h"
#include "game/controller/PlayerController.h"

namespace Tavro {

void TranportPipe::Transport(PlayerController* playerController) {
  if (_isTransporting || !playerController || !inside) return;
  eng::GameObject* playerObject = playerController->gameObject();
  if (!playerObject) return;
  eng::Ref<eng::CameraRig> rig(eng::CameraSystem::ActiveRig());
  if (rig) rig->SetEnabled(false);
  _isTransporting = true;
  playerController->KeepingState(true);
  eng::Transform* player = playerObject->transform();
  eng::Ref<TranportPipe> self(this);
  eng::Ref<eng::GameObject> who(playerObject);
  eng::Tweens::Scale(player, 0.65f, 1.0f);
  // The trip lasts until the player stands at the exit's mouth: a request on the way out is ignored
  // like one on the way in.
  eng::Tweens::Move(player, inside->position(), 1.5f).OnComplete([self, who, rig] {
    if (!self) return;
    if (!who) {
      self->_isTransporting = false;
      return;
    }
    PlayerController* pc = who->GetComponent<PlayerController>();
    Pipe* to = self->target.get();
    eng::Transform* t = who->transform();
    if (pc && to && to->inside) pc->Teleport(to->inside->position());
    if (rig) rig->SetEnabled(true);
    eng::Tweens::Scale(t, 1.0f, 1.0f);
    // The exit point is on the ground in front of the mouth: the feet stand there, not the origin,
    // which would leave the feet inside the pipe's top or the floor.
    eng::Vec3 exit = t->position();
    if (to && to->outside) {
      exit = to->outside->position();
      if (pc) exit.y += pc->FootDepth();
    }
    eng::Tweens::Move(t, exit, 1.5f).OnComplete([self, who] {
      if (self) self->_isTransporting = false;
      if (!who) return;
      if (PlayerController* out = who->GetComponent<PlayerController>()) out->KeepingState(false);
    });
  });
}

}  // namespace Tavro
