// Bullet: the player's fireball; bounces on ground, passes over hidden tiles, ends on any other
// contact. BulletSpawner throws one from the object pool.
#include "game/world/Bullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/Layers.h"
#include "game/enemies/AGroundMonster.h"
#include "game/ui/feedback/EffectSpawner.h"
#include "game/world/ItemTile.h"

namespace Tavro {

namespace {
constexpr float kGroundProbeLength = 0.41f;
constexpr float kBounceSpeed = 10.0f;
}  // namespace

void Bullet::Awake() {
  _rigidbody = GetComponent<eng::Rigidbody2D>();
  // The fireball leaves from inside the player's box; it must never collide with its thrower.
  eng::Physics2D::IgnoreLayerCollision(gameObject()->layer(), Layers::kPlayer);
}

void Bullet::Throw(bool right) {
  _vel = {right ? _forceMultiplier : -_forceMultiplier, 0.0f};
  eng::ObjectPool::Current().Despawn(gameObject(), _lifeTime);
}

void Bullet::Update() {
  _vel.y += GRAVITY * eng::Time::deltaTime();
  const eng::Vec3 p = transform()->position();
  auto hit = eng::Physics2D::Raycast({p.x, p.y}, {0.0f, -1.0f}, kGroundProbeLength, Layers::kGroundMask);
  if (hit) {
    ItemTile* tile = ItemTile::FromCollider(hit.collider);
    if (tile && !tile->IsActive()) {
      if (_rigidbody) _rigidbody->SetVelocity(_vel);
      return;
    }
    _vel.y = kBounceSpeed;
  }
  if (_rigidbody) _rigidbody->SetVelocity(_vel);
}

void Bullet::OnCollisionEnter2D(const eng::Collision2D& collision) {
  if (!gameObject()->activeInHierarchy() || collision.contacts.empty()) return;
  if (AGroundMonster* enemy = AGroundMonster::FromCollider(collision.collider)) {
    enemy->DeadByBullet();
  } else {
    const eng::Vec2 n = collision.contacts.front().normal;
    const eng::Vec2 d = n - eng::Vec2{0.0f, 1.0f};
    // Landing on the ground from above is the bounce, not an impact.
    if (d.SqrMagnitude() < 1e-10f) return;
  }
  Impact();
}

void Bullet::Impact() {
  const eng::Vec3 at = transform()->position();
  eng::ObjectPool::Current().Despawn(gameObject());
  EffectSpawner::Spawn(EFX::FireballImpact, at);
}

void BulletSpawner::SpawnBullet(eng::Vec3 position, bool playerFacingRight) {
  if (!bulletPrefab) return;
  eng::GameObject* copy = eng::ObjectPool::Current().Spawn(bulletPrefab, position, eng::Quat::Identity());
  if (!copy) return;
  if (auto* bullet = copy->GetComponent<Bullet>()) bullet->Throw(playerFacingRight);
}

}  // namespace Tavro
