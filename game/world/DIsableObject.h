// DIsableObject: closes a panel on the back key or a tap.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace eng {
class GameObject;
}

namespace Tavro {

class DIsableObject : public eng::Component, public eng::IPointerDownHandler {
 public:
  eng::Ref<eng::GameObject> owner;
  bool allowTouchBack = true;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  /// Plays the tap sound and deactivates `owner` (when set).
  void Terminate();
  /// A touch pressed on this object.
  void OnPointerDown(const eng::PointerEventData& data) override;

 private:
  int _listener = -1;
  bool _backPressed = false;
};

}  // namespace Tavro
