// DIsableObject: closes a panel on the back key or a tap.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
}

namespace Tavro {

class DIsableObject : public eng::Component {
 public:
  eng::Ref<eng::GameObject> owner;
  bool allowTouchBack = true;

  void Update() override;
  /// Plays the tap sound and deactivates `owner` (when set).
  void Terminate();
  /// A touch pressed on this object (the UI's pointer press).
  void OnPointerDown();
};

}  // namespace Tavro
