// UISystem: hit testing, pointer event dispatch (press, release, click, enter/exit, drag), scripted
// clicks and the canvases' draw list.
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace eng {
namespace {

// The pointer id of scripted clicks, apart from any finger or the mouse.
constexpr int kScriptPointerId = 1000;

// The order of the tests matters: a null or destroyed component is ruled out before its active
// state is asked for.
bool Usable(const Component* c) { return c && !c->IsDestroyed() && c->isActiveAndEnabled(); }

// The nearest object at or above `go` with a usable component implementing I.
template <class I>
GameObject* FindHandler(GameObject* go) {
  // The walk starts at `go` itself, so the deepest handler wins. If a label inside a button is hit
  // and the label handles nothing, the next step up returns the button. A null `go` skips the loop
  // and gives nullptr.
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
    GameObject* o = t->gameObject();
    for (auto& c : o->components())
      if (dynamic_cast<I*>(c.get()) && Usable(c.get())) return o;
  }
  return nullptr;
}

// Calls fn on every usable component of `go` implementing I. The list is copied first: handlers may
// add components or deactivate the object (later components are then skipped).
template <class I, class Fn>
void Execute(GameObject* go, Fn&& fn) {
  // Callers pass their stored press or drag target without checking it, so an empty, destroyed or
  // inactive target ends here and no event is sent.
  if (!go || go->IsDestroyed() || !go->activeInHierarchy()) return;
  std::vector<Component*> list;
  for (auto& c : go->components()) list.push_back(c.get());
  for (Component* c : list) {
    if (!Usable(c)) continue;
    if (auto* h = dynamic_cast<I*>(c)) fn(*h);
  }
}

// True for `root` itself as well as for its descendants; a null candidate gives false. Click
// relies on this to accept a hit on a button's label as a hit on the button.
bool IsSelfOrBelow(GameObject* candidate, GameObject* root) {
  for (Transform* t = candidate ? candidate->transform() : nullptr; t; t = t->parent())
    if (t->gameObject() == root) return true;
  return false;
}

// The size is clamped at zero so that rects that do not meet give an empty rect, not a negative
// one. For x ranges 0..100 and 150..200, x0 is 150 and x1 is 100, so the width becomes 0 instead
// of -50.
Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The comparisons include the edges, so rects that only touch count as overlapping: one that ends
// at x = 100 overlaps one that starts at 100. As a culling test this errs towards keeping an item.
bool Overlaps(const Rect& a, const Rect& b) {
  return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

// Collects raycast targets under `world` in drawing order (so the last is the topmost).
void CollectHits(Transform* t, Vec2 world, std::vector<GameObject*>& out) {
  GameObject* go = t->gameObject();
  // activeSelf is enough because the walk comes down from an active root canvas and stops at the
  // first inactive object, so every ancestor has already passed.
  if (!go->activeSelf() || go->IsDestroyed()) return;
  // A point outside an enabled mask rules out the whole subtree, including the graphics on the
  // mask's own object.
  if (auto* mask = go->GetComponent<RectMask>(); mask && mask->enabled()) {
    auto* rt = RectTransform::Of(go);
    if (rt && !rt->ContainsWorldPoint(world)) return;
  }
  for (Graphic* g : go->GetComponents<Graphic>()) {
    if (!g->enabled() || !g->raycastTarget) continue;
    // This leaves only the loop over this object's graphics. The children are still visited below
    // and ask for themselves, since a group further down can give a different answer.
    if (!CanvasGroup::GroupBlocksRaycasts(go)) break;
    if (g->HitTest(world)) {
      out.push_back(go);
      // One entry per object is enough, even when several of its graphics are under the point.
      break;
    }
  }
  for (Transform* child : t->children()) CollectHits(child, world, out);
}

}  // namespace

// The listener captures `this`, so it must not outlive the system; the destructor removes it by
// the id kept here.
UISystem::UISystem() {
  _listenerId = Input::Listen([this](const InputEvent& e) { HandleEvent(e); });
}

UISystem::~UISystem() { Input::Unlisten(_listenerId); }

UISystem* UISystem::Current() {
  World* w = World::TryCurrent();
  return w ? w->GetSystem<UISystem>() : nullptr;
}

void UISystem::SetScreenSize(Vec2 pixels) {
  // A size below one pixel, such as 0 x 0, is ignored and the last usable size stays in force.
  if (pixels.x < 1 || pixels.y < 1) return;
  _screenSize = pixels;
  UpdateCanvases();
}

void UISystem::RegisterCanvas(Canvas* canvas) {
  for (auto& c : _canvases)
    if (c.get() == canvas) return;
  // Zero means the canvas has no number yet. The number is given once and kept, so a canvas that
  // unregisters and registers again keeps its place among canvases with the same sortingOrder.
  if (canvas->_order == 0) canvas->_order = ++_nextCanvasOrder;
  _canvases.emplace_back(canvas);
}

void UISystem::UnregisterCanvas(Canvas* canvas) {
  // References whose canvas is already gone are dropped in the same pass.
  std::erase_if(_canvases, [canvas](const Ref<Canvas>& c) { return c == nullptr || c.get() == canvas; });
}

void UISystem::RegisterSelectable(Selectable* s) {
  for (auto& r : _selectables)
    if (r.get() == s) return;
  _selectables.emplace_back(s);
}

void UISystem::UnregisterSelectable(Selectable* s) {
  std::erase_if(_selectables, [s](const Ref<Selectable>& r) { return r == nullptr || r.get() == s; });
}

std::vector<Canvas*> UISystem::Canvases() const {
  std::vector<Canvas*> out;
  // Nested canvases are left out because the tree walks that start at their root canvas reach
  // their content anyway; listing them too would hit and draw it twice.
  for (auto& c : _canvases)
    if (Canvas* p = c.get(); p && p->isActiveAndEnabled() && p->isRootCanvas()) out.push_back(p);
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    // Lower values come first and are drawn first. Canvases with (sortingOrder, _order) of (5, 1),
    // (0, 3) and (0, 2) come out as (0, 2), (0, 3), (5, 1).
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->_order < b->_order;
  });
  return out;
}

void UISystem::UpdateCanvases() {
  for (Canvas* c : Canvases()) c->UpdateGeometry();
}

void UISystem::OnFrameStart() { UpdateCanvases(); }

void UISystem::OnAfterLateUpdate() {
  // Fits the canvases a second time in the frame, so that changes made by scripts since
  // OnFrameStart are taken in before the widgets' transitions are applied.
  UpdateCanvases();
  std::erase_if(_selectables, [](const Ref<Selectable>& r) { return r == nullptr; });
  for (auto& r : _selectables)
    if (Selectable* s = r.get()) s->ApplyTransition();
}

void UISystem::OnObjectDestroyed(GameObject* object) {
  // Each pointer is checked, since several fingers can hold or hover over the same object. Sync
  // then refreshes the plain pointers in the event data, which would otherwise still point at the
  // destroyed object.
  for (auto it = _pointers.begin(); it != _pointers.end(); ++it) {
    Pointer& p = it->second;
    std::erase_if(p.hovered, [object](const Ref<GameObject>& r) { return r == nullptr || r.get() == object; });
    if (p.press.get() == object) p.press.reset();
    if (p.drag.get() == object) p.drag.reset();
    if (p.clickTarget.get() == object) p.clickTarget.reset();
    Sync(p);
  }
}

std::vector<GameObject*> UISystem::RaycastAll(Vec2 screenPoint) const {
  // Hit testing works in the UI world, where y goes up: on a screen 1080 high, a point at y = 100
  // is tested at 980.
  Vec2 world = ScreenToWorld(screenPoint);
  std::vector<GameObject*> out;
  auto canvases = Canvases();
  // Both levels are reversed. Canvases() and CollectHits each give back-to-front order, so reading
  // both from the end puts the topmost target first.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    std::vector<GameObject*> hits;
    CollectHits((*it)->transform(), world, hits);
    out.insert(out.end(), hits.rbegin(), hits.rend());
  }
  return out;
}

GameObject* UISystem::Raycast(Vec2 screenPoint) const {
  auto hits = RaycastAll(screenPoint);
  return hits.empty() ? nullptr : hits.front();
}

const PointerEventData* UISystem::GetPointer(int pointerId) const {
  auto it = _pointers.find(pointerId);
  // The result points into the map entry, so it must not be kept past the lift of a finger, which
  // erases the entry.
  return it == _pointers.end() ? nullptr : &it->second.data;
}

void UISystem::HandleEvent(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::PointerDown:
      // Scripts may have moved or resized things since the last fit, and the hit test must see the
      // current layout. Click does its own fitting, so its case has none.
      UpdateCanvases();
      PointerDown(e.pointerId, e.position);
      break;
    case InputEvent::Kind::PointerMove:
      UpdateCanvases();
      PointerMove(e.pointerId, e.position);
      break;
    case InputEvent::Kind::PointerUp:
      UpdateCanvases();
      PointerUp(e.pointerId, e.position);
      break;
    case InputEvent::Kind::Click:
      Click(e.name);
      break;
    default:
      break;
  }
}

UISystem::Pointer& UISystem::GetOrCreatePointer(int id, Vec2 pos) {
  auto [it, created] = _pointers.try_emplace(id);
  // A new pointer starts at the given position, so its first delta is zero instead of a jump from
  // the origin.
  if (created) {
    it->second.data.pointerId = id;
    it->second.data.position = pos;
  }
  return it->second;
}

// Mirrors the references into the plain pointers handlers read.
void UISystem::Sync(Pointer& p) {
  p.data.pointerPress = p.press.get();
  p.data.pointerDrag = p.drag.get();
  p.data.pointerEnter = p.hovered.empty() ? nullptr : p.hovered.front().get();
}

// Moves the pointer's hover to `hit` and its ancestors; a null hit leaves everything. Parents
// count as hovered too: going from {Label, Button, Canvas} to {Icon, Button, Canvas} sends an exit
// to Label and an enter to Icon, while Button notices nothing.
void UISystem::UpdateHover(Pointer& p, GameObject* hit) {
  std::vector<GameObject*> chain;
  for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) chain.push_back(t->gameObject());
  // The loops below run over this copy and over `chain`, not over p.hovered, because a handler
  // that destroys an object makes OnObjectDestroyed erase entries from p.hovered.
  std::vector<Ref<GameObject>> old = p.hovered;
  auto inChain = [&chain](GameObject* g) { return std::find(chain.begin(), chain.end(), g) != chain.end(); };
  p.hovered.clear();
  for (GameObject* g : chain) p.hovered.emplace_back(g);
  Sync(p);
  // Leave what is no longer under the pointer (deepest first), then enter what is new (deepest first).
  for (auto& r : old) {
    GameObject* g = r.get();
    if (g && !inChain(g)) Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(p.data); });
  }
  for (GameObject* g : chain) {
    bool was = std::any_of(old.begin(), old.end(), [g](const Ref<GameObject>& r) { return r.get() == g; });
    if (!was) Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(p.data); });
  }
}

void UISystem::PointerDown(int id, Vec2 pos) {
  // A second press without a release first ends the old gesture at its last position, so the old
  // target still gets its release. This comes before the reference is taken, because PointerUp
  // erases the entry of a finger.
  if (auto it = _pointers.find(id); it != _pointers.end() && it->second.down) PointerUp(id, it->second.data.position);
  Pointer& p = GetOrCreatePointer(id, pos);
  p.data.delta = pos - p.data.position;
  p.data.position = pos;
  GameObject* hit = Raycast(pos);
  p.data.pointerCurrentRaycast = hit;
  // Hover is updated before the press, so a finger that has just landed sends its enter before its
  // down.
  UpdateHover(p, hit);

  p.down = true;
  p.data.pressPosition = pos;
  p.data.delta = {};
  p.data.eligibleForClick = true;
  p.data.dragging = false;
  GameObject* press = FindHandler<IPointerDownHandler>(hit);
  GameObject* click = FindHandler<IPointerClickHandler>(hit);
  // An object that handles clicks but not presses can still become the pressed object, which
  // PointerUp needs in order to send the click.
  p.press = press ? press : click;
  p.clickTarget = click;
  p.drag = FindHandler<IDragHandler>(hit);
  Sync(p);
  Execute<IPointerDownHandler>(p.press.get(), [&](IPointerDownHandler& h) { h.OnPointerDown(p.data); });
}

void UISystem::PointerMove(int id, Vec2 pos) {
  Pointer& p = GetOrCreatePointer(id, pos);
  p.data.delta = pos - p.data.position;
  p.data.position = pos;
  GameObject* hit = Raycast(pos);
  p.data.pointerCurrentRaycast = hit;
  UpdateHover(p, hit);
  if (!p.down) return;

  // The distance is measured from the press point, not from the last move, so slow drags start
  // too. With a threshold of 10, steps of 4 pixels in one direction reach 4, 8 and then 12, and
  // the drag begins on the third.
  if (p.drag && !p.data.dragging && Vec2::Distance(pos, p.data.pressPosition) >= dragThreshold) {
    p.data.dragging = true;
    p.data.eligibleForClick = false;
    // The pressed widget lets go when the press turns into a drag of something else (a list's button).
    if (p.press && p.press.get() != p.drag.get()) {
      GameObject* pressed = p.press.get();
      // The reference is cleared before the release is sent, so PointerUp later finds no pressed
      // object and sends no second release.
      p.press.reset();
      Sync(p);
      Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
    }
    Sync(p);
    Execute<IBeginDragHandler>(p.drag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(p.data); });
  }
  // Checked anew because OnBeginDrag may have destroyed the target. The move that crosses the
  // threshold sends both the begin and the first drag.
  if (p.data.dragging && p.drag) {
    Sync(p);
    Execute<IDragHandler>(p.drag.get(), [&](IDragHandler& h) { h.OnDrag(p.data); });
  }
}

void UISystem::PointerUp(int id, Vec2 pos) {
  auto it = _pointers.find(id);
  if (it == _pointers.end() || !it->second.down) return;
  Pointer& p = it->second;
  p.data.delta = pos - p.data.position;
  p.data.position = pos;
  GameObject* hit = Raycast(pos);
  p.data.pointerCurrentRaycast = hit;
  Sync(p);

  GameObject* pressed = p.press.get();
  Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
  // The handler under the pointer is looked up after the release was sent, so a widget that
  // disabled itself in OnPointerUp gets no click. Sliding off the pressed object and letting go
  // elsewhere gives none either.
  if (pressed && p.data.eligibleForClick && FindHandler<IPointerClickHandler>(hit) == pressed)
    Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
  if (p.data.dragging && p.drag)
    Execute<IEndDragHandler>(p.drag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(p.data); });

  // The gesture state is reset only now, so the release, click and end-drag handlers could still
  // read it.
  p.down = false;
  p.data.dragging = false;
  p.data.eligibleForClick = false;
  p.press.reset();
  p.drag.reset();
  p.clickTarget.reset();
  Sync(p);

  // A lifted finger is gone; the mouse stays where it is.
  it = _pointers.find(id);
  if (it == _pointers.end()) return;
  if (id == kMousePointerId) {
    UpdateHover(it->second, hit);
  } else {
    // The exits go out before the entry is erased, because the handlers are given its data.
    UpdateHover(it->second, nullptr);
    _pointers.erase(id);
  }
}

void UISystem::Tap(Vec2 designPixels, int pointerId) {
  UpdateCanvases();
  // Scales design pixels to the screen on each axis separately. With a 960 x 540 screen and a 1920
  // x 1080 design size, k is (0.5, 0.5) and a tap at (400, 300) lands at (200, 150).
  Vec2 k{_screenSize.x / _designResolution.x, _screenSize.y / _designResolution.y};
  Vec2 screen{designPixels.x * k.x, designPixels.y * k.y};
  PointerDown(pointerId, screen);
  PointerUp(pointerId, screen);
}

ClickResult UISystem::Click(const std::string& path) {
  ClickResult r;
  UpdateCanvases();
  GameObject* go = GameObject::Find(path);
  if (!go) {
    r.error = "click: no active object at path '" + path + "'";
  } else if (!RectTransform::Of(go)) {
    r.error = "click: '" + path + "' is not a UI object (no RectTransform)";
  } else {
    auto corners = RectTransform::Of(go)->GetWorldCorners();
    // Corners 0 and 2 are opposite each other, so their midpoint is the centre even for a rotated
    // rect: (100, 200) and (300, 260) give (200, 230).
    Vec2 centre = (corners[0] + corners[2]) * 0.5f;
    Vec2 screen = WorldToScreen(centre);
    GameObject* hit = Raycast(screen);
    if (!hit) {
      r.error = "click: nothing at the centre of '" + path + "' takes pointer input";
    } else if (!IsSelfOrBelow(hit, go)) {
      r.error = "click: '" + path + "' is covered by '" + hit->Path() + "' at its centre";
    } else {
      // ok reports that the press and release were sent to a target at or below the object, not
      // that a handler reacted to them.
      PointerDown(kScriptPointerId, screen);
      PointerUp(kScriptPointerId, screen);
      r.ok = true;
    }
  }
  if (!r.ok) Debug::LogWarning(r.error);
  return r;
}

namespace {

// Walks one canvas parents first and children in order, the same order as CollectHits, so what is
// drawn last is also hit first. The clip is passed by value: a mask narrows it for its own subtree
// while its siblings keep the parent's.
struct DrawWalk {
  UISystem& ui;
  int sortingOrder;
  float canvasScale;
  std::vector<UIDrawItem>& out;

  void Visit(Transform* t, bool hasClip, Rect clip) {
    GameObject* go = t->gameObject();
    if (!go->activeSelf() || go->IsDestroyed()) return;
    auto* rt = RectTransform::Of(go);
    if (auto* mask = go->GetComponent<RectMask>(); mask && mask->enabled() && rt) {
      Rect r = ScreenBounds(rt);
      // Nested masks add up, so only the area common to all of them stays visible. The mask's own
      // graphics are clipped as well, since they are emitted after this.
      clip = hasClip ? Intersect(clip, r) : r;
      hasClip = true;
    }
    if (rt) {
      for (Graphic* g : go->GetComponents<Graphic>())
        if (g->enabled()) Emit(g, rt, hasClip, clip);
    }
    for (Transform* child : t->children()) Visit(child, hasClip, clip);
  }

  Rect ScreenBounds(RectTransform* rt) const {
    Rect w = rt->WorldRect();
    // The top edge in screen space comes from the upper edge in the world: on a screen 1080 high,
    // a rect at y = 100 with height 50 starts at 1080 - 150 = 930.
    return {w.x, ui.screenSize().y - (w.y + w.height), w.width, w.height};
  }

  void Emit(Graphic* g, RectTransform* rt, bool hasClip, Rect clip) {
    UIDrawItem item;
    item.graphic = g;
    item.canvasSortingOrder = sortingOrder;
    auto wc = rt->GetWorldCorners();  // lower-left, upper-left, upper-right, lower-right
    item.corners = {ui.WorldToScreen(wc[1]), ui.WorldToScreen(wc[2]), ui.WorldToScreen(wc[3]), ui.WorldToScreen(wc[0])};
    item.bounds = ScreenBounds(rt);
    const float eps = 1e-3f;
    // Tests that the top edge is level and the left edge upright, within a thousandth of a pixel
    // to absorb rounding.
    item.axisAligned = std::fabs(item.corners[0].y - item.corners[1].y) < eps &&
                       std::fabs(item.corners[0].x - item.corners[3].x) < eps;
    item.hasClip = hasClip;
    item.clip = clip;
    // Items wholly outside the clip are dropped here, before the polygon or the text runs are
    // fetched.
    if (hasClip && !Overlaps(item.bounds, clip)) return;
    Rect r = rt->rect();
    // The on-screen length of the top edge over its length in units: 300 pixels for a rect 200
    // units wide gives 1.5. A rect without width would divide by zero, so it takes the canvas
    // scale.
    item.scale = r.width > 0 ? Vec2::Distance(item.corners[0], item.corners[1]) / r.width : canvasScale;
    if (auto* img = dynamic_cast<Image*>(g)) {
      item.kind = UIDrawItem::Kind::Image;
      item.color = g->EffectiveColor();
      item.sprite = img->sprite;
      item.imageType = img->type;
      item.preserveAspect = img->preserveAspect;
      item.fillPolygon = img->FillPolygon();
      if (item.fillPolygon.empty()) return;
    } else if (auto* txt = dynamic_cast<Text*>(g)) {
      item.kind = UIDrawItem::Kind::Text;
      // Built from the tint and the group alpha only, because the runs already carry the label
      // colour and using EffectiveColor here would apply it twice.
      Color tint = g->tint();
      tint.a *= CanvasGroup::GroupAlpha(g->gameObject());
      item.color = tint;
      item.runs = txt->runs();
      item.font = txt->font;
      item.lineSpacing = txt->lineSpacing;
      item.alignment = txt->alignment;
      item.overflow = txt->overflow;
      item.wordWrap = txt->wordWrap;
      item.spriteAsset = txt->spriteAsset;
      item.tintSprites = txt->tintSprites;
      item.outlineColor = txt->outlineColor;
      item.outlineWidth = txt->outlineWidth;
      item.shadowColor = txt->shadowColor;
      item.shadowOffset = txt->shadowOffset;
    } else {
      return;  // other graphics kinds draw themselves
    }
    out.push_back(std::move(item));
  }
};

}  // namespace

std::vector<UIDrawItem> UISystem::BuildDrawList() {
  UpdateCanvases();
  std::vector<UIDrawItem> out;
  for (Canvas* c : Canvases()) {
    DrawWalk walk{*this, c->sortingOrder, c->scaleFactor(), out};
    // Starts without a clip; the empty rect is not used until a mask sets hasClip.
    walk.Visit(c->transform(), false, {});
  }
  return out;
}

}  // namespace eng
