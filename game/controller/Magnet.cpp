// The coin magnet: pulls placed coins within its radius and shrinks them on the way.
#include "game/controller/Magnet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "game/Layers.h"
#include "game/Tags.h"

namespace Tavro {

void Magnet::FixedUpdate() {
  const eng::Vec3 centre = transform()->position();
  eng::Physics2D::OverlapCircleNonAlloc({centre.x, centre.y}, radius, _found, Layers::kPlacedCoinMask);
  for (eng::Collider2D* collider : _found) {
    eng::GameObject* item = collider->gameObject();
    if (!item->CompareTag(Tags::kStableItem)) continue;
    eng::Transform* t = item->transform();
    t->SetPosition(eng::Vec3::MoveTowards(t->position(), centre, kPullStep));
    const eng::Vec3 scale = t->localScale();
    if (scale.z > kMinScale) t->SetLocalScale(scale - eng::Vec3(kShrinkStep, kShrinkStep, kShrinkStep));
  }
}

}  // namespace Tavro
