// DIsableObject: the back key (Escape) or a tap on the object closes `owner`.
#include "game/world/DIsableObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "game/ui/feedback/AudioWrapper.h"

namespace Tavro {

void DIsableObject::OnEnable() {
  _backPressed = false;
  // The callback only records the key; `Update` does the closing on its next run. It captures
  // `this`, so `OnDisable` has to unsubscribe it.
  _listener = eng::Input::Listen([this](const eng::InputEvent& e) {
    if (e.kind == eng::InputEvent::Kind::Key && e.name == "Escape") _backPressed = true;
  });
}

void DIsableObject::OnDisable() {
  if (_listener >= 0) eng::Input::Unlisten(_listener);
  // -1 means not subscribed, so a repeated disable removes nothing.
  _listener = -1;
}

void DIsableObject::Update() {
  if (!_backPressed) return;
  _backPressed = false;
  Terminate();
}

void DIsableObject::Terminate() {
  // Without an owner there is no tap sound either.
  if (!owner) return;
  AudioWrapper::Instance()->PlaySFX(SFX::Tap);
  owner->SetActive(false);
}

void DIsableObject::OnPointerDown(const eng::PointerEventData&) {
  if (allowTouchBack) Terminate();
}

}  // namespace Tavro
