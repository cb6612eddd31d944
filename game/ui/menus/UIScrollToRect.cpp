// Scrolling the level map to a level.
#include "game/ui/menus/UIScrollToRect.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Tavro {

// Moves a scroll view a little each frame so that a chosen child of its content approaches a
// reference point, until a press ends it. The input listener just records the press; Update turns
// it into a cancel before taking a step, so no step follows a recorded press. ScrollToTarget
// clears both flags and so starts a new approach.
void UIScrollToRect::Awake() {
  if (!scrollWindow && scollview) scrollWindow = scollview->GetComponent<eng::RectTransform>();
}

void UIScrollToRect::OnEnable() {
  // A listener id of -1 means none is registered, which prevents a second registration.
  if (_listener >= 0) return;
  _listener = eng::Input::Listen([this](const eng::InputEvent& e) {
    using Kind = eng::InputEvent::Kind;
    if (e.kind == Kind::PointerDown || e.kind == Kind::Click) _pressed = true;
  });
}

void UIScrollToRect::OnDisable() {
  if (_listener >= 0) eng::Input::Unlisten(_listener);
  _listener = -1;
}

void UIScrollToRect::ScrollToTarget(eng::RectTransform* target) {
  targetTrans = target;
  if (target) eng::Debug::Log("UIScrollToRect: target " + target->gameObject()->name);
  _cancelScrollOnInput = false;
  // Forgets an earlier press, which would otherwise cancel the new scroll at the next Update.
  _pressed = false;
}

void UIScrollToRect::CheckIfScrollingShouldBeLocked() {
  if (_pressed) _cancelScrollOnInput = true;
  _pressed = false;
}

void UIScrollToRect::Update() {
  CheckIfScrollingShouldBeLocked();
  ScrollRectToLevelSelection();
}

void UIScrollToRect::ScrollRectToLevelSelection() {
  if (_cancelScrollOnInput || !scrollToSelection || !targetTrans || !content || !scollview) return;
  // The sums of anchored positions below measure a distance only for a direct child of the
  // content.
  if (targetTrans->transform()->parent() != content->transform()) return;
  const float dt = eng::Time::deltaTime();
  const eng::Vec2 contentSize = content->size();
  if (scollview->vertical && !scollview->horizontal) {
    if (contentSize.y <= 0) return;
    // The step is proportional to the distance: 200 units in a content 1000 high, at speed 10 and
    // 0.02 s, move the position by 0.04.
    const float d = targetTrans->anchoredPosition().y + content->anchoredPosition().y;
    scollview->SetVerticalNormalizedPosition(scollview->verticalNormalizedPosition() +
                                             d / contentSize.y * dt * scrollSpeed);
  } else {
    if (contentSize.x <= 0) return;
    const float d = content->anchoredPosition().x + targetTrans->anchoredPosition().x -
                    0.5f * targetTrans->rect().width - offsetScroll;
    scollview->SetHorizontalNormalizedPosition(scollview->horizontalNormalizedPosition() +
                                               d / contentSize.x * dt * scrollSpeed);
  }
}

}  // namespace Tavro
