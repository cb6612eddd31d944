// FireBar: a rotating bar of fire parts that kills a player who is not invincible.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
}

namespace Tavro {

class FireBar : public eng::Component {
 public:
  /// Turning speed, degrees per second (about z).
  float _speed = 90.0f;
  /// The fire parts along the bar; each gets the bar's angles.
  std::vector<eng::Ref<eng::GameObject>> fireball;

  void Update() override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;
  eng::Vec3 Angles() const { return _delta; }

 private:
  eng::Vec3 _delta{};
};

}  // namespace Tavro
