// Rising score texts over the level.
#include "game/ui/feedback/FloatingText.h"

#include "engine/core/GameObject.h"
#include "engine/res/ObjectPool.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace Tavro {

// Floats a pooled copy of the label upward from the place where a world point appears on screen.
// The raised point goes through the camera to screen space, then through the UI system when there
// is one, and the copy is spawned there as a child of this object. A missing template, camera or
// copy ends the call with null.
eng::GameObject* FloatingText::Spawn(const std::string& text, eng::Vec3 position, float offsetY, float duration) {
  eng::Text* label = textTemplate.get();
  if (!label) return nullptr;
  eng::Camera* camera = cam.get();
  if (!camera) {
    camera = eng::FindObjectOfType<eng::Camera>();
    cam = camera;
  }
  if (!camera) return nullptr;
  const eng::Vec2 screen = camera->WorldToScreenPoint(position + eng::Vec3(0, offsetY, 0));
  const eng::UISystem* ui = eng::UISystem::Current();
  const eng::Vec2 uiPoint = ui ? ui->ScreenToWorld(screen) : screen;
  auto& pool = eng::ObjectPool::Current();
  eng::GameObject* copy =
      pool.Spawn(label->gameObject(), {uiPoint.x, uiPoint.y, 0}, eng::Quat::Identity(), transform());
  if (!copy) return nullptr;
  if (auto* t = copy->GetComponent<eng::Text>()) t->text = text;
  auto* rect = copy->GetComponent<eng::RectTransform>();
  if (!rect) {
    // Without a RectTransform there is nothing to tween, so the delayed despawn alone ends the
    // text's life.
    pool.Despawn(copy, duration);
    return copy;
  }
  const eng::Vec2 start = rect->anchoredPosition();
  // The tween's callbacks run after this call has returned, so they hold Refs and test them on
  // each use.
  eng::Ref<eng::RectTransform> target = rect;
  eng::Ref<eng::GameObject> object = copy;
  eng::Tweens::To([target] { return target.get() ? target->anchoredPosition() : eng::Vec2{}; },
                  [target](eng::Vec2 v) {
                    if (auto* r = target.get()) r->SetAnchoredPosition(v);
                  },
                  start + eng::Vec2(0, 100), duration)
      .SetTarget(copy)
      .OnComplete([object] {
        if (auto* o = object.get()) eng::ObjectPool::Current().Despawn(o);
      });
  return copy;
}

}  // namespace Tavro
