// The boss arena.
#include "game/enemies/bosses/BossZone.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/Tags.h"

namespace Tavro {

namespace {
// The player's object of a collider: its body's object when it has one, else its own.
eng::GameObject* ZonePlayerOf(eng::Collider2D* other) {
  if (auto* body = other->attachedRigidbody()) return body->gameObject();
  return other->gameObject();
}
}  // namespace

// Detaches the arena from its parent, keeping it from following that object.
void BossZone::Awake() { transform()->SetParent(nullptr, true); }

void BossZone::OnTriggerEnter2D(eng::Collider2D* other) {
  if (other && other->gameObject()->CompareTag(Tags::kPlayer)) _target = eng::Ref<eng::GameObject>(ZonePlayerOf(other));
}

void BossZone::OnTriggerExit2D(eng::Collider2D* other) {
  if (other && other->gameObject()->CompareTag(Tags::kPlayer)) _target = {};
}

// Writes null to `player` when the arena is empty, so callers may read it either way.
bool BossZone::TryGetPlayer(eng::GameObject*& player) const {
  player = _target.get();
  return player != nullptr;
}

// Unset entries are skipped, and with none left the arena's own position serves as the point.
eng::Vec3 BossZone::GetRandomPoint() const {
  std::vector<eng::GameObject*> points;
  for (const auto& p : randomPoint)
    if (p) points.push_back(p.get());
  if (points.empty()) return transform()->position();
  return points[eng::Random::Range(0, static_cast<int>(points.size()))]->transform()->position();
}

eng::Vec3 BossZone::GetRunPoint(eng::Vec3 playerPosition, eng::Vec3 bossPosition) const {
  for (const auto& p : randomPoint) {
    if (!p) continue;
    const eng::Vec3 point = p->transform()->position();
    // The product is positive when boss and point lie on the same side of the player. With the
    // player at 0 and the boss at 4, a point at 6 gives 24 and is taken, while −6 gives −24. The
    // first match in list order wins, not the nearest.
    if ((bossPosition.x - playerPosition.x) * (point.x - playerPosition.x) > 0.0f) return point;
  }
  // Also reached when boss and player share the same x, since each product is then 0.
  return GetRandomPoint();
}

}  // namespace Tavro
