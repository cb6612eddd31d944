// BossZone: a boss's arena, a trigger circle that knows whether the player is inside and holds the
// points the boss may flee to. Depends on engine core and physics.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class Collider2D;
class GameObject;
}  // namespace eng

namespace Tavro {

/// The arena. Its circle trigger sits on the same object; a collider tagged "Player" entering it
/// becomes the target, one leaving clears it. On its first activation the zone leaves its parent so
/// that it stays in place while the boss moves. Main thread only.
class BossZone : public eng::Component {
 public:
  std::string KindName() const override { return "BossZone"; }

  /// Places the boss may flee to (scene points).
  std::vector<eng::Ref<eng::GameObject>> randomPoint;

  void Awake() override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;
  void OnTriggerExit2D(eng::Collider2D* other) override;

  /// The player while it is inside the circle: true and `player` set, else false.
  bool TryGetPlayer(eng::GameObject*& player) const;
  bool HasPlayer() const { return static_cast<bool>(_target); }
  /// The position of a uniformly chosen flee point (the zone's own position when there is none).
  eng::Vec3 GetRandomPoint() const;
  /// The first flee point, in list order, on the same side of the player as the boss; when none is,
  /// GetRandomPoint().
  eng::Vec3 GetRunPoint(eng::Vec3 playerPosition, eng::Vec3 bossPosition) const;

 private:
  eng::Ref<eng::GameObject> _target;
};

}  // namespace Tavro
