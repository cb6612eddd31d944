// The model-in-UI view and its finger rotation.
#include "game/ui/menus/UIModelView.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/res/Instantiate.h"
#include "engine/tween/Tweens.h"

namespace Tavro {

// Makes the UI model from its template, applies skins to it behind a fade, and turns it as a
// finger drags. Start creates the instance that ApplySkinToView waits for, so a skin can be
// requested before the view has started. Fades are tweens targeted at the view and the return
// rotation is a tween targeted at the DragRotateModelView, so killing one kind leaves the other
// running.
void UIModelView::Start() {
  if (!group) group = GetComponent<eng::CanvasGroup>();
  if (_instance || !modelTemplate) return;
  eng::GameObject* made = eng::Instantiate(modelTemplate.get(), modelTemplate->transform()->parent());
  if (!made) return;
  made->name = "Model";
  made->SetActive(true);
  _instance = made->GetComponent<UIPlayer>();
}

float UIModelView::alpha() const { return group ? group->alpha : 1.0f; }

void UIModelView::SetAlpha(float alpha) {
  if (group) group->alpha = std::clamp(alpha, 0.0f, 1.0f);
}

// The view is tested again after each wait, because it can be destroyed while the coroutine is
// suspended.
eng::Routine ApplySkinToView(eng::Ref<UIModelView> view, int skinId, bool hideStand, float startAlpha,
                             float fadeSeconds) {
  if (!view) co_return;
  view->SetAlpha(startAlpha);
  while (view && !view->HasInstance()) co_await eng::NextFrame{};
  if (!view) co_return;
  view->instance()->SetData(skinId, hideStand);
  co_await eng::NextFrame{};
  if (!view) co_return;
  UIModelView* v = view.get();
  // A fade from an earlier skin change must end first, or two tweens would write the same alpha.
  eng::Tweens::KillTarget(v);
  eng::Tweens::To([v] { return v->alpha(); }, [v](float a) { v->SetAlpha(a); }, 1.0f, fadeSeconds)
      .SetUpdate(eng::UpdateType::Late)
      .SetTarget(v);
}

void DragRotateModelView::Awake() { _view = GetComponent<UIModelView>(); }

void DragRotateModelView::OnDestroy() { eng::Tweens::KillTarget(this); }

eng::Transform* DragRotateModelView::Target() const {
  return _view && _view->instance() ? _view->instance()->transform() : nullptr;
}

void DragRotateModelView::ChangeSkin(int skinId) { StartCoroutine(SetSkin(skinId, false)); }

eng::Routine DragRotateModelView::SetSkin(int skinId, bool hideStand) {
  co_await ApplySkinToView(_view, skinId, hideStand, 0.9f, 0.75f);
}

void DragRotateModelView::OnPointerDown(const eng::PointerEventData&) { eng::Tweens::KillTarget(this); }

void DragRotateModelView::OnBeginDrag(const eng::PointerEventData&) {}

void DragRotateModelView::OnDrag(const eng::PointerEventData& data) {
  // A move of 12 gives 4 degrees; a move of 90 would give 30 and is held to 20.
  rotationVelocity = std::clamp(data.delta.x / 3.0f, -20.0f, 20.0f);
  if (eng::Transform* t = Target())
    t->SetLocalRotation(t->localRotation() * eng::Quat::Euler({0, -rotationVelocity, 0}));
}

void DragRotateModelView::OnPointerUp(const eng::PointerEventData&) {
  eng::Transform* t = Target();
  if (!t) return;
  // Only one return may be pending; a new press kills it during its one-second delay or its turn.
  eng::Tweens::KillTarget(this);
  const eng::Quat home = eng::Quat::Euler(initRotation);
  eng::Tweens::LocalRotateQuaternion(t, home, 1.0f).SetDelay(1.0f).SetTarget(this);
}

}  // namespace Tavro
