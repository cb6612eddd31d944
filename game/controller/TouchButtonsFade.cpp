// TouchButtonsFade: a CanvasGroup alpha that falls after key presses and jumps back on a touch.
#include "game/controller/TouchButtonsFade.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/controller/Controller2DHelper.h"
#include "game/controller/InputComponent.h"
#include "game/controller/PlayerController.h"

namespace Tavro {

void TouchButtonsFade::Awake() {
  Group();
  // The listener captures a Ref instead of this and tests it on each event, so a component that is
  // gone is skipped.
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
  // Without clearing the flag, the next Update would start lowering the alpha again.
  _faded = false;
  Apply(1.0f);
}

void TouchButtonsFade::Apply(float alpha) {
  Group()->alpha = alpha;
  // Slot i caches the object found for path i, so both lists must keep the same order; slots still
  // empty are looked up again on each call.
  _companions.resize(companions.size());
  for (std::size_t i = 0; i < companions.size(); ++i) {
    if (!_companions[i]) _companions[i] = eng::Ref<eng::GameObject>(eng::GameObject::Find(companions[i]));
    eng::GameObject* go = _companions[i].get();
    if (!go) continue;
    auto* group = go->GetComponent<eng::CanvasGroup>();
    if (!group) group = go->AddComponent<eng::CanvasGroup>();
    group->alpha = alpha;
  }
}

// Only sets the flag; Update lowers the alpha, so repeated presses during a fade do not restart
// it.
void TouchButtonsFade::Fade() { _faded = true; }

float TouchButtonsFade::Alpha() const {
  const auto* group = GetComponent<eng::CanvasGroup>();
  return group ? group->alpha : 1.0f;
}

void TouchButtonsFade::Update() {
  if (!_faded) return;
  // With fadeTime 0.4, a frame of 0.02 s takes off 0.05, so 1 to 0 needs about 20 frames. A
  // fadeTime of zero or less takes off 1 at once, which also avoids the division.
  const float step = fadeTime > 0.0f ? eng::Time::unscaledDeltaTime() / fadeTime : 1.0f;
  // This keeps running at the floor value, so a companion that turns up late is still faded.
  Apply(std::max(fadedAlpha, Group()->alpha - step));
}

void TouchButtonsFade::LateUpdate() {
  // The player's drawn box in the UI's coordinates (y up, the UI's screen size), after this frame's
  // camera move.
  if (!_player) _player = eng::Ref<eng::Component>(eng::FindObjectOfType<PlayerController>());
  auto* player = static_cast<PlayerController*>(_player.get());
  const eng::Camera* camera = eng::Camera::main();
  const eng::UISystem* ui = eng::UISystem::Current();
  if (!player || !camera || !ui || !player->controller2DHelper || !player->controller2DHelper->boxCollider) return;
  const eng::Bounds box = player->controller2DHelper->boxCollider->bounds();
  // Camera points are in design-size pixels and are scaled to the UI's screen: at twice the design
  // width, x 100 becomes 200.
  const float sx = ui->screenSize().x / eng::Camera::kDesignWidth, sy = ui->screenSize().y / eng::Camera::kDesignHeight;
  auto toUi = [&](eng::Vec3 world) {
    const eng::Vec2 p = camera->WorldToScreenPoint(world);
    return ui->ScreenToWorld({p.x * sx, p.y * sy});
  };
  const eng::Vec2 a = toUi(box.min()), b = toUi(box.max());
  // The conversion may swap which corner is lower, so the rectangle is built from minimum and
  // distance: y values 300 and 200 give y 200, height 100.
  const eng::Rect seen{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  for (InputComponent* button : gameObject()->GetComponentsInChildren<InputComponent>()) {
    auto* rect = eng::RectTransform::Of(button->gameObject());
    if (!rect) continue;
    const eng::Rect r = rect->WorldRect();
    // The comparisons are strict, so rectangles that merely share an edge do not overlap.
    const bool over =
        r.x < seen.x + seen.width && seen.x < r.x + r.width && r.y < seen.y + seen.height && seen.y < r.y + r.height;
    auto* group = button->GetComponent<eng::CanvasGroup>();
    // A button gets a group only once the player is first behind it; from then on its alpha is
    // written every frame, which restores 1 when the player moves clear.
    if (!group && !over) continue;
    if (!group) group = button->gameObject()->AddComponent<eng::CanvasGroup>();
    group->alpha = over ? overPlayerAlpha : 1.0f;
  }
}

TouchButtonsFade* TouchButtonsFade::Above(eng::GameObject* go) {
  // The search starts at the object itself, and a null object skips the loop.
  for (eng::Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    if (auto* fade = t->gameObject()->GetComponent<TouchButtonsFade>()) return fade;
  return nullptr;
}

}  // namespace Tavro
