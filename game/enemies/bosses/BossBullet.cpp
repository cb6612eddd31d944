// The boss fireball.
#include "game/enemies/bosses/BossBullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/res/ObjectPool.h"

namespace Tavro {

void BossBullet::Throw(eng::Vec3 velocity) {
  _vel = velocity;
  // At 5 units/s a throw covers about 25 units before the pool takes the ball back.
  eng::ObjectPool::Current().Despawn(gameObject(), kLifetime);
}

// A new ball has zero velocity and stays put until thrown.
void BossBullet::FixedUpdate() {
  transform()->SetPosition(transform()->position() + _vel * eng::Time::fixedDeltaTime());
}

}  // namespace Tavro
