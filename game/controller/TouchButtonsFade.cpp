// TouchButtonsFade: a CanvasGroup alpha that falls after key presses and jumps back on a touch.
#include "game/controller/TouchButtonsFade.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"

namespace Tavro {

void TouchButtonsFade::Awake() {
  Group();
  eng::Ref<TouchButtonsFade> self(this);
  // Named button events come from keys, pads and scripts; fingers and the mouse arrive as pointer
  // events and press the buttons through InputComponent, which calls Show.
  _listener = eng::Input::Listen([self](const eng::InputEvent& e) {
    if (TouchButtonsFade* fade = self.get(); fade && e.kind == eng::InputEvent::Kind::ButtonDown) fade->Fade();
  });
}

void TouchButtonsFade::OnDestroy() { eng::Input::Unlisten(_listener); }

eng::CanvasGroup* TouchButtonsFade::Group() {
  auto* group = GetComponent<eng::CanvasGroup>();
  return group ? group : gameObject()->AddComponent<eng::CanvasGroup>();
}

void TouchButtonsFade::Show() {
  _faded = false;
  Group()->alpha = 1.0f;
}

void TouchButtonsFade::Fade() { _faded = true; }

float TouchButtonsFade::Alpha() const {
  const auto* group = GetComponent<eng::CanvasGroup>();
  return group ? group->alpha : 1.0f;
}

void TouchButtonsFade::Update() {
  if (!_faded) return;
  eng::CanvasGroup* group = Group();
  const float step = fadeTime > 0.0f ? eng::Time::unscaledDeltaTime() / fadeTime : 1.0f;
  group->alpha = std::max(fadedAlpha, group->alpha - step);
}

TouchButtonsFade* TouchButtonsFade::Above(eng::GameObject* go) {
  for (eng::Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    if (auto* fade = t->gameObject()->GetComponent<TouchButtonsFade>()) return fade;
  return nullptr;
}

}  // namespace Tavro
