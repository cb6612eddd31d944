// Bullet and BulletSpawner: the player's fireball that bounces along the ground until it hits
// something, and a spawner that throws one from the object pool.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/res/ObjectPool.h"

namespace eng {
class Prefab;
class Rigidbody2D;
}  // namespace eng

namespace Tavro {

class Bullet : public eng::Component, public eng::IPoolable {
 public:
  /// Horizontal speed, units/s.
  float _forceMultiplier = 9.0f;
  /// Downward acceleration, units/s^2.
  static constexpr float GRAVITY = -150.0f;
  /// Seconds before the pool takes the fireball back.
  float _lifeTime = 2.0f;

  void Awake() override;
  void Update() override;
  void OnCollisionEnter2D(const eng::Collision2D& collision) override;
  void OnSpawn() override {}
  /// Sets off right or left and asks the pool to take it back after `_lifeTime`.
  void Throw(bool right);
  eng::Vec2 Velocity() const { return _vel; }

 private:
  void Impact();

  eng::Vec2 _vel{};
  eng::Rigidbody2D* _rigidbody = nullptr;
};

class BulletSpawner : public eng::Component {
 public:
  std::shared_ptr<eng::Prefab> bulletPrefab;

  /// Takes a fireball from the pool at `position` and throws it.
  void SpawnBullet(eng::Vec3 position, bool playerFacingRight);
};

}  // namespace Tavro
