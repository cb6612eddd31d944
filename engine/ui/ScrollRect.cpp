// ScrollRect: dragging, clamping and inertia of a scroll view's content.
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace eng {

// Moves a scroll view's content for drags, inertia and position setters, all through one routine
// that limits the step in the viewport's space, converts it to the content parent's space and
// returns what was applied. Drag events add up the applied movement, and the per-frame update
// turns that sum into a smoothed velocity. After release the velocity keeps driving the same
// routine until it decays or an edge stops it.
RectTransform* ScrollRect::ViewportRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return RectTransform::Of(gameObject());
}

Rect ScrollRect::ViewRect() const {
  RectTransform* v = ViewportRect();
  return v ? v->rect() : Rect{};
}

// Takes the axis-aligned box around the four converted corners, so rotated or scaled content is
// measured by its full extent.
Rect ScrollRect::ContentRectInView() const {
  RectTransform* v = ViewportRect();
  RectTransform* c = content.get();
  if (!v || !c) return {};
  auto corners = c->GetWorldCorners();
  Vec2 lo = v->WorldToLocal(corners[0]), hi = lo;
  for (Vec2 w : corners) {
    Vec2 p = v->WorldToLocal(w);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// For a viewport from 0 to 100 and content from -50 to 250, x is (0 + 50) / (300 - 100) = 0.25.
// The size test also avoids dividing by zero.
Vec2 ScrollRect::normalizedPosition() const {
  Rect v = ViewRect(), c = ContentRectInView();
  Vec2 n{};
  if (c.width > v.width) n.x = (v.x - c.x) / (c.width - v.width);
  if (c.height > v.height) n.y = (v.y - c.y) / (c.height - v.height);
  return n;
}

// Inverse of normalizedPosition: finds the content edge that gives n and moves by the difference.
// An axis whose content fits gets no step, and the velocity is left as it is.
void ScrollRect::SetNormalizedPosition(Vec2 n) {
  Rect v = ViewRect(), c = ContentRectInView();
  Vec2 d{};
  if (c.width > v.width) d.x = (v.x - n.x * (c.width - v.width)) - c.x;
  if (c.height > v.height) d.y = (v.y - n.y * (c.height - v.height)) - c.y;
  MoveContent(d);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }

void ScrollRect::StopMovement() { _velocity = {}; }

Vec2 ScrollRect::MoveContent(Vec2 delta) {
  RectTransform* v = ViewportRect();
  RectTransform* c = content.get();
  if (!v || !c) return {};
  if (movementType == MovementType::Clamped) {
    Rect vr = ViewRect(), cr = ContentRectInView();
    // Limits the content's lower edge. With a viewport from 0 to 100, content 300 long may start
    // between -200 and 0, so at -150 a step of -80 becomes -50; content 60 long may start between
    // 0 and 40. The min and max keep the bounds ordered in both cases, as std::clamp requires.
    auto clampAxis = [](float cmin, float csize, float vmin, float vsize, float d) {
      float lo = std::min(vmin, vmin + vsize - csize), hi = std::max(vmin, vmin + vsize - csize);
      return std::clamp(cmin + d, lo, hi) - cmin;
    };
    delta.x = clampAxis(cr.x, cr.width, vr.x, vr.width, delta.x);
    delta.y = clampAxis(cr.y, cr.height, vr.y, vr.height, delta.y);
  }
  if (std::fabs(delta.x) < 1e-6f && std::fabs(delta.y) < 1e-6f) return {};
  // View-space delta -> the content parent's space (they differ when the content is not a direct
  // child of the viewport or something in between is scaled).
  Vec3 w0 = v->transform()->TransformPoint({0, 0, 0});
  // Converting two points and subtracting cancels the translation, leaving only rotation and
  // scale.
  Vec3 w1 = v->transform()->TransformPoint({delta.x, delta.y, 0});
  Vec2 local = w1.xy() - w0.xy();
  if (Transform* p = c->transform()->parent())
    local = p->InverseTransformPoint(w1).xy() - p->InverseTransformPoint(w0).xy();
  c->SetAnchoredPosition(c->anchoredPosition() + local);
  onValueChanged.Invoke(normalizedPosition());
  OnContentMoved();
  return delta;
}

Vec2 ScrollRect::ScreenDeltaToView(Vec2 screenDelta) const {
  RectTransform* v = ViewportRect();
  if (!v) return {};
  Vec2 origin = v->transform()->position().xy();
  Vec2 worldDelta{screenDelta.x, -screenDelta.y};
  return v->WorldToLocal(origin + worldDelta) - v->WorldToLocal(origin);
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
  if (!isActiveAndEnabled() || _dragging) return;
  _dragging = true;
  _dragPointer = data.pointerId;
  _velocity = {};
  _lastDragDelta = {};
  OnDragBegan(data);
}

void ScrollRect::OnDrag(const PointerEventData& data) {
  if (!_dragging || data.pointerId != _dragPointer) return;
  Vec2 d = ScreenDeltaToView(data.delta);
  if (!horizontal) d.x = 0;
  if (!vertical) d.y = 0;
  Vec2 applied = MoveContent(d);
  // Sums the applied steps, not the requested ones, so pulling against a clamped edge builds up no
  // speed.
  _lastDragDelta += applied;
}

void ScrollRect::OnEndDrag(const PointerEventData& data) {
  if (!_dragging || data.pointerId != _dragPointer) return;
  _dragging = false;
  if (!inertia) _velocity = {};
  OnDragEnded(data);
}

void ScrollRect::OnDisable() {
  _dragging = false;
  _velocity = {};
}

void ScrollRect::LateUpdate() {
  float dt = Time::unscaledDeltaTime();
  if (dt <= 0) return;
  if (_dragging) {
    // Smoothed drag speed, used for inertia and swipe detection after release.
    Vec2 now = _lastDragDelta / dt;
    // At a dt of 0.02 the velocity moves a fifth of the way to the latest speed. A pointer held
    // still before release therefore lets the speed fade.
    _velocity = Vec2::Lerp(_velocity, now, std::min(1.0f, dt * 10.0f));
    _lastDragDelta = {};
    return;
  }
  if (!inertia || _velocity.SqrMagnitude() == 0.0f) return;
  // Raising the rate to dt makes the decay independent of frame rate: two half-second steps
  // multiply to the same 0.135 as one full second.
  _velocity *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
  if (std::fabs(_velocity.x) < 1.0f) _velocity.x = 0;
  if (std::fabs(_velocity.y) < 1.0f) _velocity.y = 0;
  Vec2 want = _velocity * dt;
  Vec2 got = MoveContent(want);
  // Hitting an edge ends the glide along that axis.
  if (std::fabs(got.x - want.x) > 1e-4f) _velocity.x = 0;
  if (std::fabs(got.y - want.y) > 1e-4f) _velocity.y = 0;
}

}  // namespace eng
