// ActiveZone: keeps groups of enemies and objects asleep until the player comes near.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace Tavro {

/// One zone: its wake-up point and everything that belongs to it.
struct Zone {
  eng::Ref<eng::Transform> activeCheckpoint;
  bool isActive = false;
  std::vector<eng::Ref<eng::GameObject>> goInZones;
};

class ActiveZone : public eng::Component {
 public:
  /// The player; the object tagged "Player" when not set.
  eng::Ref<eng::Transform> character;
  std::vector<Zone> zones;
  /// Squared distance at which a zone wakes.
  float lenghtPower2 = 400.0f;

  void Start() override;
  void FixedUpdate() override;
};

}  // namespace Tavro
