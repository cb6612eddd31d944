// Flag: the pole's flag and its points label during the player's slide.
#include "game/world/Flag.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/ui/hud/GameMenu.h"

namespace Tavro {

void Flag::ShowPoint() {
  if (_pointText) _pointText->SetText(std::to_string(_point));
}

void Flag::Rotate() {
  _point = 100;
  if (!flag) {
    ShowPoint();
    return;
  }
  eng::Ref<Flag> self(this);
  eng::Tweens::LocalRotate(flag.get(), {0.0f, 0.0f, 0.0f}, 0.35f).OnComplete([self] {
    if (!self) return;
    self->ShowPoint();
    if (self->_pointText) self->_pointText->gameObject()->SetActive(true);
  });
}

void Flag::PullFlag(float deltaTime) {
  _point += 50;
  ShowPoint();
  if (flag) flag->Translate(flag->up() * (speed * deltaTime));
  // Points for the in-level HUD; nothing while the level has no HUD.
  if (auto* hud = eng::FindObjectOfType<GameMenu>()) hud->UpdatePoint(50);
}

void Flag::EndPullFlag(float deltaTime) {
  _lifeTime -= deltaTime;
  if (_lifeTime <= 0.0f && !_end) {
    if (_pointText) _pointText->gameObject()->SetActive(false);
    _end = true;
  }
}

}  // namespace Tavro
