// Castle: the end of a level; opens its door when the player arrives.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Animator;
class GameObject;
}  // namespace eng

namespace Tavro {

class Castle : public eng::Component {
 public:
  eng::Ref<eng::Animator> animator;
  eng::Ref<eng::GameObject> effect;

  /// Fires the trigger "OpenDoor" and shows `effect`.
  void OpenDoor();
};

}  // namespace Tavro
