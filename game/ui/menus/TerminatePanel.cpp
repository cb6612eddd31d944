// Closing a panel by the back key or a tap on its backdrop.
#include "game/ui/menus/TerminatePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "game/ui/feedback/AudioWrapper.h"

namespace Tavro {

void TerminatePanel::OnEnable() {
  _backPressed = false;
  // An id of 0 or more means a listener is already held; a second one would leave the first with
  // no id to remove it by.
  if (_listener >= 0) return;
  // The callback only notes the key; the closing waits for Update, so several presses before it
  // close once.
  _listener = eng::Input::Listen([this](const eng::InputEvent& e) {
    if (e.kind == eng::InputEvent::Kind::Key && e.name == "Escape") _backPressed = true;
  });
}

void TerminatePanel::OnDisable() {
  if (_listener >= 0) eng::Input::Unlisten(_listener);
  _listener = -1;
  _backPressed = false;
}

void TerminatePanel::Update() {
  if (!_backPressed) return;
  _backPressed = false;
  Terminate();
}

void TerminatePanel::OnPointerDown(const eng::PointerEventData&) {
  if (allowTouchBack) Terminate();
}

// Every route to closing ends here, so a panel's refusal holds for the key, the backdrop and the
// button alike.
void TerminatePanel::Terminate() {
  if (!owner || !owner->IsOpen() || !owner->AllowsClosing()) return;
  owner->Close();
}

void TerminatePanel::TerminateThisPanel() {
  if (auto* audio = AudioWrapper::TryInstance()) audio->PlaySFX(SFX::Tap);
  Terminate();
}

}  // namespace Tavro
