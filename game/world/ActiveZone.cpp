// ActiveZone: puts every zone to sleep when first enabled and wakes each one once, when the player
// comes within the square root of `lenghtPower2` of its wake-up point.
#include "game/world/ActiveZone.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/Tags.h"

namespace Tavro {

void ActiveZone::Start() {
  for (Zone& zone : zones)
    for (auto& member : zone.goInZones)
      if (member) member->SetActive(false);
  if (zones.empty()) gameObject()->SetActive(false);
  if (!character)
    if (eng::GameObject* player = eng::GameObject::FindWithTag(Tags::kPlayer)) character = player->transform();
}

void ActiveZone::FixedUpdate() {
  if (!character) return;
  const eng::Vec3 at = character->position();
  for (Zone& zone : zones) {
    if (zone.isActive || !zone.activeCheckpoint) continue;
    if ((zone.activeCheckpoint->position() - at).SqrMagnitude() >= lenghtPower2) continue;
    for (auto& member : zone.goInZones)
      if (member) member->SetActive(true);
    zone.isActive = true;
  }
}

}  // namespace Tavro
