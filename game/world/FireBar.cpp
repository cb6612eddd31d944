// FireBar: turns about z and kills a player who touches it while not invincible.
#include "game/world/FireBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/controller/PlayerController.h"
#include "game/world/PlayerTouch.h"

namespace Tavro {

void FireBar::Update() {
  _delta.z += _speed * eng::Time::deltaTime();
  transform()->SetEulerAngles(_delta);
  for (auto& part : fireball)
    if (part) part->transform()->SetEulerAngles(_delta);
}

void FireBar::OnTriggerEnter2D(eng::Collider2D* other) {
  PlayerController* player = TouchingPlayer(other);
  if (player && !player->IsGodLike()) player->Dead();
}

}  // namespace Tavro
