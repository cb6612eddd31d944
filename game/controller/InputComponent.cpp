// Touch buttons: pointer events and the named button events of keyboard, pad and input script.
#include "game/controller/InputComponent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "game/controller/TouchButtonsFade.h"

namespace Tavro {

std::string_view InputTypeName(InputType type) {
  switch (type) {
    case InputType::Jump:
      return "Jump";
    case InputType::MoveLeft:
      return "MoveLeft";
    case InputType::MoveRight:
      return "MoveRight";
    case InputType::GoDown:
      return "GoDown";
    case InputType::Shoot:
      return "Shoot";
    case InputType::Punch:
      return "Punch";
  }
  return "";
}

std::optional<InputType> InputTypeFromName(std::string_view name) {
  for (int i = 0; i < kInputTypeCount; ++i)
    if (InputTypeName(static_cast<InputType>(i)) == name) return static_cast<InputType>(i);
  return std::nullopt;
}

void InputComponent::Realease() {
  _isClick = false;
  _isHold = false;
}

void InputComponent::Press() {
  _isClick = true;
  _isHold = true;
}

void InputComponent::OnPointerDown(const eng::PointerEventData&) {
  // A finger or the mouse on a button brings the faded buttons back.
  if (TouchButtonsFade* fade = TouchButtonsFade::Above(gameObject())) fade->Show();
  Press();
}

void InputComponent::OnPointerUp(const eng::PointerEventData&) { _isHold = false; }

void InputComponent::OnPointerEnter(const eng::PointerEventData& data) {
  // A hovering mouse is not a finger on the button: only a pressed mouse slides on.
  if (data.pointerId == eng::kMousePointerId && data.pointerPress == nullptr) return;
  if (holdable) _isHold = true;
}

void InputComponent::OnPointerExit(const eng::PointerEventData&) { _isHold = false; }

void InputComponent::Awake() {
  eng::Ref<InputComponent> self(this);
  _listener = eng::Input::Listen([self](const eng::InputEvent& e) {
    InputComponent* button = self.get();
    if (!button || button->IsDestroyed()) return;
    if (e.kind != eng::InputEvent::Kind::ButtonDown && e.kind != eng::InputEvent::Kind::ButtonUp) return;
    if (e.name != InputTypeName(button->type)) return;
    if (e.kind == eng::InputEvent::Kind::ButtonUp) {
      button->_isHold = false;
    } else if (button->gameObject()->activeInHierarchy()) {
      button->Press();
    }
  });
}

void InputComponent::OnDestroy() { eng::Input::Unlisten(_listener); }

}  // namespace Tavro
