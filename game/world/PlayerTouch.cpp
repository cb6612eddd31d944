// The player behind a touching collider: the tag first, then the owning controller.
#include "game/world/PlayerTouch.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/Tags.h"
#include "game/controller/PlayerController.h"

namespace Tavro {

PlayerController* TouchingPlayer(eng::Collider2D* collider) {
  if (!collider || !collider->CompareTag(Tags::kPlayer)) return nullptr;
  return collider->GetComponentInParent<PlayerController>();
}

}  // namespace Tavro
