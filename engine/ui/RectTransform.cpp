// RectTransform: anchor/pivot layout maths and the conversions between rect space and the UI world.
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace eng {
namespace {

// Derives each rect on demand from its anchors, pivot and size delta and from the parent's rect,
// and stores the placement only in the Transform's local position. Reading an anchored position
// subtracts the anchor reference point from that local position; writing one adds it back. Since
// the reference point shifts with the parent's geometry, setters of anchors, pivot and size go
// through ChangeLayout, which saves the anchored positions of the whole subtree and reapplies them
// afterwards.
void CollectDescendants(Transform* t, std::vector<RectTransform*>& out) {
  for (Transform* child : t->children()) {
    if (auto* rt = RectTransform::Of(child->gameObject())) out.push_back(rt);
    CollectDescendants(child, out);
  }
}

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

}  // namespace

RectTransform* RectTransform::Of(const GameObject* go) { return go ? go->GetComponent<RectTransform>() : nullptr; }

// Every layout change keeps the anchoredPosition of this rect and of every rect below it; local
// positions (which are relative to the parent's pivot) are recomputed from the new geometry.
template <class Fn>
void RectTransform::ChangeLayout(Fn&& change) {
  // All positions must be read before change() runs, as they are computed from the old geometry.
  // Reading them also applies any deferred position still waiting.
  std::vector<RectTransform*> below;
  CollectDescendants(transform(), below);
  std::vector<Vec2> kept;
  kept.reserve(below.size());
  for (RectTransform* rt : below) kept.push_back(rt->anchoredPosition());
  Vec2 own = anchoredPosition();
  change();
  SetAnchoredPosition(own);
  for (std::size_t i = 0; i < below.size(); ++i) below[i]->SetAnchoredPosition(kept[i]);
}

void RectTransform::SetAnchorMin(Vec2 v) { SetAnchors(v, _anchorMax); }
void RectTransform::SetAnchorMax(Vec2 v) { SetAnchors(_anchorMin, v); }
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  // An unchanged value returns early because ChangeLayout visits every descendant.
  if (min == _anchorMin && max == _anchorMax) return;
  ChangeLayout([&] {
    _anchorMin = min;
    _anchorMax = max;
  });
}
void RectTransform::SetPivot(Vec2 v) {
  if (v == _pivot) return;
  ChangeLayout([&] { _pivot = v; });
}
void RectTransform::SetSizeDelta(Vec2 v) {
  if (v == _sizeDelta) return;
  ChangeLayout([&] { _sizeDelta = v; });
}

Rect RectTransform::ParentRect() const {
  Transform* p = transform()->parent();
  if (!p) return {};
  if (auto* prt = Of(p->gameObject())) return prt->rect();
  return {};
}

// For a parent rect from x = -100 with width 200, anchors 0.25 and 0.75 give a box from -50 to 50;
// a pivot of 0.5 puts the reference at 0.
Vec2 RectTransform::AnchorReference(const Rect& parentRect) const {
  Vec2 pmin = parentRect.min();
  Vec2 psize{parentRect.width, parentRect.height};
  Vec2 boxMin = pmin + Mul(psize, _anchorMin);
  Vec2 boxMax = pmin + Mul(psize, _anchorMax);
  return boxMin + Mul(boxMax - boxMin, _pivot);
}

Vec2 RectTransform::SizeIn(const Rect& parentRect) const {
  // A canvas root takes its size from the screen, so its anchors and size delta have no effect on
  // it.
  if (_isCanvasRoot) return _canvasSize;
  Vec2 psize{parentRect.width, parentRect.height};
  return Mul(psize, _anchorMax - _anchorMin) + _sizeDelta;
}

// Nothing is cached: the parent's rect asks for its own size in turn, so the call climbs the chain
// of RectTransform parents.
Vec2 RectTransform::size() const { return SizeIn(ParentRect()); }

Rect RectTransform::rect() const {
  Vec2 s = size();
  return {-_pivot.x * s.x, -_pivot.y * s.y, s.x, s.y};
}

void RectTransform::SetAnchoredPositionDeferred(Vec2 v) {
  _pendingAnchoredPosition = v;
  _hasPending = true;
}

// Runs from const getters as well, hence the mutable flag and the const_cast. The deferred value
// is converted with the anchors and parent rect in force at this moment.
void RectTransform::ResolvePending() const {
  if (!_hasPending) return;
  _hasPending = false;
  const_cast<RectTransform*>(this)->SetAnchoredPosition(_pendingAnchoredPosition);
}

void RectTransform::Awake() { ResolvePending(); }
void RectTransform::OnEnable() { ResolvePending(); }

Vec2 RectTransform::anchoredPosition() const {
  ResolvePending();
  return transform()->localPosition().xy() - AnchorReference(ParentRect());
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
  // An explicit position replaces a deferred one, which would otherwise overwrite it at the next
  // read.
  _hasPending = false;
  Vec3 lp = transform()->localPosition();
  Vec2 p = AnchorReference(ParentRect()) + v;
  if (lp.x == p.x && lp.y == p.y) return;
  transform()->SetLocalPosition({p.x, p.y, lp.z});
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition() - Mul(_sizeDelta, _pivot); }
Vec2 RectTransform::offsetMax() const { return anchoredPosition() + Mul(_sizeDelta, Vec2{1, 1} - _pivot); }

// Moves only the lower-left corner. With pivot 0.5 and a shift of 20, the size drops by 20 and the
// pivot moves by 10, which leaves the upper-right corner in place.
void RectTransform::SetOffsetMin(Vec2 v) {
  Vec2 d = v - offsetMin();
  Vec2 ap = anchoredPosition() + Mul(d, Vec2{1, 1} - _pivot);
  SetSizeDelta(_sizeDelta - d);
  SetAnchoredPosition(ap);
}

void RectTransform::SetOffsetMax(Vec2 v) {
  Vec2 d = v - offsetMax();
  Vec2 ap = anchoredPosition() + Mul(d, _pivot);
  SetSizeDelta(_sizeDelta + d);
  SetAnchoredPosition(ap);
}

// Solves SizeIn for the size delta: with a parent 200 wide and anchors 0.25 to 0.75, a width of
// 120 needs a delta of 120 - 100 = 20.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float value) {
  Rect pr = ParentRect();
  Vec2 sd = _sizeDelta;
  if (axis == 0)
    sd.x = value - pr.width * (_anchorMax.x - _anchorMin.x);
  else
    sd.y = value - pr.height * (_anchorMax.y - _anchorMin.y);
  SetSizeDelta(sd);
}

void RectTransform::Stretch() {
  SetAnchors({0, 0}, {1, 1});
  SetSizeDelta({0, 0});
  SetAnchoredPosition({0, 0});
}

std::array<Vec2, 4> RectTransform::GetWorldCorners() const {
  ResolvePending();
  Rect r = rect();
  const Vec2 local[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  std::array<Vec2, 4> out{};
  for (int i = 0; i < 4; ++i) out[static_cast<std::size_t>(i)] = transform()->TransformPoint(Vec3(local[i])).xy();
  return out;
}

// A rotated rect gets a larger box: a square of side 100 turned by 45 degrees yields about 141 by
// 141.
Rect RectTransform::WorldRect() const {
  auto c = GetWorldCorners();
  Vec2 lo = c[0], hi = c[0];
  for (Vec2 p : c) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 RectTransform::WorldToLocal(Vec2 world) const {
  ResolvePending();
  float z = transform()->position().z;
  return transform()->InverseTransformPoint({world.x, world.y, z}).xy();
}

// The test is done in local space, so a rotated rect is matched by its true shape and not by its
// bounding box.
bool RectTransform::ContainsWorldPoint(Vec2 world) const {
  Vec3 s = transform()->lossyScale();
  // A rect squashed to nothing (a closing panel scaled to 0) covers no point.
  if (std::fabs(s.x) < 1e-6f || std::fabs(s.y) < 1e-6f) return false;
  Vec2 local = WorldToLocal(world);
  return rect().Contains(local);
}

void RectTransform::SetCanvasRootGeometry(Vec2 screenSize, float scale) {
  // A 1920 x 1080 screen at scale 2 gives a 960 x 540 canvas, which the local scale below enlarges
  // back to pixels. The scale must not be 0.
  Vec2 canvasSize = screenSize / scale;
  if (!_isCanvasRoot || !(canvasSize == _canvasSize)) {
    ChangeLayout([&] {
      _isCanvasRoot = true;
      _canvasSize = canvasSize;
    });
  }
  // Placement comes after ChangeLayout, which restores the old anchored position. Putting the
  // pivot at its fraction of the screen brings the lower-left corner to 0,0.
  Vec3 lp = transform()->localPosition();
  Vec3 want{_pivot.x * screenSize.x, _pivot.y * screenSize.y, lp.z};
  if (!(lp == want)) transform()->SetLocalPosition(want);
  Vec3 ls = transform()->localScale();
  Vec3 wantScale{scale, scale, ls.z};
  if (!(ls == wantScale)) transform()->SetLocalScale(wantScale);
}

}  // namespace eng
