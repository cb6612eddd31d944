// RenderSystem: scene traversal, sprite geometry (mirroring, tiling, 9-slice, glow), particles.
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TileLayerDraw.h"
#include "engine/render/UiCanvasDraw.h"
#include "engine/render/WorldTextDraw.h"

namespace eng {
namespace {

// Builds the frame's draw list from the loaded scenes. Build clears the list, makes a DrawBuilder
// for the main camera and walks the root objects; Visit numbers each active object and passes its
// enabled components to the sprite code, the particle code or the first collector that claims
// them. Overlays follow with later numbers, and sorting comes last. OnFixedStep records positions,
// which DrawnPosition blends so that motion looks smooth between steps. The constructor copies the
// default collectors, so a default registered later does not reach an existing RenderSystem.
std::vector<RenderSystem::Collector>& DefaultCollectors() {
  static std::vector<RenderSystem::Collector> c{TileLayerCollector, WorldTextCollector};
  return c;
}

// Overlap test of a screen rectangle (top-left, size) with the design area.
bool OnScreen(float x, float y, float w, float h, const DrawList& list) {
  return x + w >= 0 && y + h >= 0 && x <= list.designWidth && y <= list.designHeight;
}

// A sprite's fill below: a solid rectangle of `color` from `bottom` (design pixels) down to the foot
// of the screen, across [left, left + width], drawn with the sprite's own sort keys (just before it).
template <class Builder>
void FillBelow(Builder& b, const DrawItem& proto, Color color, float left, float width, float bottom) {
  const DrawList& list = b.list();
  const float x0 = std::max(0.0f, left), x1 = std::min(list.designWidth, left + width);
  const float y0 = std::max(0.0f, bottom);
  // Nothing is left after clipping when the sprite lies wholly to one side or its bottom edge is
  // already at or below the foot of the screen.
  if (x1 <= x0 || y0 >= list.designHeight) return;
  DrawItem fill = proto;
  fill.kind = DrawKind::Solid;
  fill.texture.clear();
  // Only the alpha of the sprite is multiplied in, so the fill fades with the sprite but keeps its
  // own colour.
  fill.color = {color.r, color.g, color.b, color.a * proto.color.a};
  fill.blend = BlendMode::Alpha;
  fill.position = {x0, y0};
  fill.size = {x1 - x0, list.designHeight - y0};
  fill.pivot = {0, 0};
  b.Add(fill);
}

// The 2D part of a world transform: rotation (degrees, counter-clockwise), scale and mirroring.
struct Placement2D {
  float angle = 0;
  float sx = 1, sy = 1;
  bool mirrored = false;
};

// Forms the two columns of the 2D matrix from the rotated axes and the scale, then reads angle and
// lengths back from them. A scale of (-2, 1) without rotation gives columns (-2, 0) and (0, 1)
// with determinant -2; the first is turned to (2, 0), so the result is angle 0, sx 2, sy 1 and
// mirrored.
Placement2D Decompose(const Transform& t) {
  Quat q = t.rotation();
  Vec3 s = t.lossyScale();
  Vec3 ax = q * Vec3{1, 0, 0};
  Vec3 ay = q * Vec3{0, 1, 0};
  float c0x = ax.x * s.x, c0y = ax.y * s.x, c1x = ay.x * s.y, c1y = ay.y * s.y;
  Placement2D p;
  float det = c0x * c1y - c1x * c0y;
  // A negative determinant means a reflection, and negating the x column leaves a pure rotation
  // for atan2. A negative y scale takes this path too and comes out as a mirror plus a half turn,
  // which draws the same picture.
  if (det < 0) {
    p.mirrored = true;
    c0x = -c0x;
    c0y = -c0y;
  }
  // The game faces left with a negative scale z on the facing object: mirror like the model would.
  if (s.z < 0) p.mirrored = !p.mirrored;
  p.angle = std::atan2(c0y, c0x) * Mathf::kRad2Deg;
  p.sx = std::sqrt(c0x * c0x + c0y * c0y);
  p.sy = std::sqrt(c1x * c1x + c1y * c1y);
  return p;
}

// Hue cycle for the glow (full saturation), t in turns.
Color Rainbow(double t) {
  float h = static_cast<float>(t - std::floor(t)) * 6.0f;
  // x rises in even sectors and falls in odd ones. For t = 0.25, h is 1.5, so sector 1 with x =
  // 0.5 gives (0.5, 1, 0.2).
  float x = 1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f);
  int i = static_cast<int>(h);
  switch (i) {
    case 0:
      return {1, x, 0.2f, 1};
    case 1:
      return {x, 1, 0.2f, 1};
    case 2:
      return {0.2f, 1, x, 1};
    case 3:
      return {0.2f, x, 1, 1};
    case 4:
      return {x, 0.2f, 1, 1};
    // Besides sector 5 this takes h = 6, which rounding to float can produce when the fraction is
    // just below 1.
    default:
      return {1, 0.2f, x, 1};
  }
}

// Emits the nine parts of a sliced frame over a screen rectangle.
void EmitSliced(DrawBuilder& b, const SpriteRef& ref, Rect r, float borderScale, const DrawItem& proto) {
  const SpriteFrame& f = *ref.frame;
  // The slice array is read in the order left, top, right, bottom, in page pixels.
  float l = static_cast<float>(f.slice[0]), t = static_cast<float>(f.slice[1]);
  float rr = static_cast<float>(f.slice[2]), bb = static_cast<float>(f.slice[3]);
  // Borders shrink together when the rectangle is smaller than both borders.
  float scaleX = borderScale, scaleY = borderScale;
  // With borders of 10 and 10 at scale 1 and a rectangle 10 wide, the scale becomes 0.5: the
  // borders meet in the middle and the centre column, now without width, is skipped in the loop.
  // The sum is tested against zero so that a frame without borders does not divide by it.
  if ((l + rr) * scaleX > r.width && l + rr > 0) scaleX = r.width / (l + rr);
  if ((t + bb) * scaleY > r.height && t + bb > 0) scaleY = r.height / (t + bb);
  const float srcX[4] = {0, l, static_cast<float>(f.w) - rr, static_cast<float>(f.w)};
  const float srcY[4] = {0, t, static_cast<float>(f.h) - bb, static_cast<float>(f.h)};
  const float dstX[4] = {r.x, r.x + l * scaleX, r.x + r.width - rr * scaleX, r.x + r.width};
  const float dstY[4] = {r.y, r.y + t * scaleY, r.y + r.height - bb * scaleY, r.y + r.height};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      float sw = srcX[col + 1] - srcX[col], sh = srcY[row + 1] - srcY[row];
      float dw = dstX[col + 1] - dstX[col], dh = dstY[row + 1] - dstY[row];
      if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
      DrawItem it = proto;
      it.kind = DrawKind::Sprite;
      it.texture = ref.atlas->name;
      it.srcX = f.x + static_cast<int>(srcX[col]);
      it.srcY = f.y + static_cast<int>(srcY[row]);
      it.srcW = static_cast<int>(sw);
      it.srcH = static_cast<int>(sh);
      it.position = {dstX[col], dstY[row]};
      it.size = {dw, dh};
      it.pivot = {0, 0};
      b.Add(it);
    }
}

}  // namespace

DrawBuilder::DrawBuilder(DrawList& list, const Camera* camera, double time)
    : _list(list), _camera(camera), _time(time) {
  // Without a camera the view members keep their defaults. Overlays still run in that case, while
  // the sprite and particle code checks camera() and returns.
  if (camera) {
    _view = camera->ViewRect();
    _ppu = camera->PixelsPerUnit();
    _center = camera->ViewCenter();
  }
}

Vec2 DrawBuilder::ToScreen(Vec2 w) const {
  // World y points up and screen y down, hence the minus. On a 1000 by 500 design area with 100
  // pixels per unit and the centre at (0, 0), the world point (1, 1) lands at (600, 150).
  return {_list.designWidth * 0.5f + (w.x - _center.x) * _ppu, _list.designHeight * 0.5f - (w.y - _center.y) * _ppu};
}

void DrawBuilder::Add(DrawItem item) {
  // Zero counts as not set, so an item takes the number of the object being visited unless its
  // creator chose one.
  if (item.sequence == 0) item.sequence = _sequence;
  _list.items.push_back(std::move(item));
}

int DrawBuilder::AddText(TextBlock block) {
  _list.texts.push_back(std::move(block));
  return static_cast<int>(_list.texts.size()) - 1;
}

bool DrawBuilder::AddScreenSprite(const std::string& sprite, Rect r, Color color, int sortLayer, int sortOrder,
                                  std::uint64_t sourceId, bool preserveAspect) {
  SpriteRef ref = SpriteAtlases::Resolve(sprite);
  if (!ref) return false;
  DrawItem it;
  it.kind = DrawKind::Sprite;
  it.texture = ref.atlas->name;
  it.srcX = ref.frame->x;
  it.srcY = ref.frame->y;
  it.srcW = ref.frame->w;
  it.srcH = ref.frame->h;
  if (preserveAspect && ref.frame->h > 0 && r.height > 0) {
    // Fits the frame inside the rectangle and centres it: a 2:1 frame in a 100 by 100 rectangle
    // becomes 100 by 50 and moves down by 25.
    float aspect = static_cast<float>(ref.frame->w) / static_cast<float>(ref.frame->h);
    float w = r.width, h = r.height;
    if (w / h > aspect)
      w = h * aspect;
    else
      h = w / aspect;
    r = {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
  }
  it.position = {r.x, r.y};
  it.size = {r.width, r.height};
  it.pivot = {0, 0};
  it.color = color;
  it.sortLayer = sortLayer;
  it.sortOrder = sortOrder;
  it.sourceId = sourceId;
  Add(it);
  return true;
}

bool DrawBuilder::AddScreenSliced(const std::string& sprite, Rect r, Color color, int sortLayer, int sortOrder,
                                  std::uint64_t sourceId, float borderScale) {
  SpriteRef ref = SpriteAtlases::Resolve(sprite);
  if (!ref) return false;
  // A frame without borders is drawn as one stretched image, since there is nothing to slice.
  if (!ref.frame->sliced()) return AddScreenSprite(sprite, r, color, sortLayer, sortOrder, sourceId);
  DrawItem proto;
  proto.color = color;
  proto.sortLayer = sortLayer;
  proto.sortOrder = sortOrder;
  proto.sourceId = sourceId;
  EmitSliced(*this, ref, r, borderScale, proto);
  return true;
}

RenderSystem::RenderSystem() : _collectors(DefaultCollectors()), _overlays{UiCanvasOverlay} {}

void RenderSystem::RegisterDefaultCollector(Collector collector) {
  DefaultCollectors().push_back(std::move(collector));
}

void RenderSystem::OnRender() { Build(); }

void RenderSystem::OnFixedStep() {
  ++_step;
  for (const auto& go : World::Current().objects()) {
    if (go->IsDestroyed() || !go->activeInHierarchy()) continue;
    if (!go->GetComponent<SpriteRenderer>() && !go->GetComponent<ParticleSystem>()) continue;
    const Transform* t = go->transform();
    const Vec3 p = t->position();
    // A new entry has equal previous and current positions, so the object appears in place and
    // does not slide in from elsewhere.
    auto [it, added] = _motions.try_emplace(t, Motion{p, p, _step});
    Motion& m = it->second;
    if (!added) {
      // A gap (the object was inactive for a step) starts again from here.
      m.previous = m.step + 1 == _step ? m.current : p;
      m.current = p;
      m.step = _step;
    }
  }
  // An entry without this step's number belongs to an object that was not recorded just now, such
  // as an inactive one, so it is dropped and the map does not grow with old objects.
  std::erase_if(_motions, [this](const auto& entry) { return entry.second.step != _step; });
}

// The keys are raw transform pointers, so the entry must go with the object; a later transform at
// the same address would otherwise inherit its motion.
void RenderSystem::OnObjectDestroyed(GameObject* object) { _motions.erase(object->transform()); }

Vec3 RenderSystem::DrawnPosition(const Transform& t) const {
  const Vec3 p = t.position();
  auto it = _motions.find(&t);
  if (it == _motions.end() || it->second.step != _step) return p;
  const Motion& m = it->second;
  constexpr float kMaxStep = 2.0f;  // units per step; more is a teleport, drawn as it is
  // The first test catches an object moved since the last fixed step, for instance by a per-frame
  // update: the recorded pair no longer describes it, so its real position is drawn.
  if (!(p == m.current) || std::fabs(m.current.x - m.previous.x) > kMaxStep ||
      std::fabs(m.current.y - m.previous.y) > kMaxStep)
    return p;
  // The share of a fixed step that has passed since the last one. With steps of 0.02 s and 0.005 s
  // elapsed, alpha is 0.25 and the object is drawn a quarter of the way from previous to current,
  // so drawing trails the simulation by up to one step.
  const double alpha = std::clamp((Time::time() - Time::fixedTime()) / Time::fixedDeltaTime(), 0.0, 1.0);
  return Vec3::Lerp(m.previous, m.current, static_cast<float>(alpha));
}

// A builder that was given no RenderSystem through SetMotion draws objects at their plain
// position.
Vec3 DrawBuilder::DrawnPosition(const Transform& t) const { return _motion ? _motion->DrawnPosition(t) : t.position(); }

void RenderSystem::Build() {
  _list.Clear();
  // This may be null; the frame is then cleared to black and only what needs no camera can add
  // items.
  const Camera* cam = Camera::main();
  _list.clearColor = cam ? cam->backgroundColor : Color::Black();
  DrawBuilder builder(_list, cam, Time::time());
  builder.SetMotion(this);
  std::uint32_t sequence = 0;
  for (Scene* scene : World::Current().loadedScenes())
    for (GameObject* root : scene->GetRootGameObjects()) Visit(root, builder, sequence);
  for (auto& overlay : _overlays) {
    builder.SetSequence(++sequence);
    overlay(builder);
  }
  _list.Sort();
}

// Walks depth first, parent before children, and shares one counter by reference so that numbers
// keep growing across roots and scenes. Returning at an inactive object skips its whole subtree,
// which is why testing activeSelf is enough here.
void RenderSystem::Visit(GameObject* go, DrawBuilder& builder, std::uint32_t& sequence) {
  if (!go->activeSelf() || go->IsDestroyed()) return;
  builder.SetSequence(++sequence);
  bool skipChildren = false;
  for (const auto& c : go->components()) {
    Component* comp = c.get();
    if (!comp->enabled()) continue;
    if (auto* s = dynamic_cast<SpriteRenderer*>(comp)) {
      CollectSprite(*s, builder);
      continue;
    }
    if (auto* p = dynamic_cast<ParticleSystem*>(comp)) {
      CollectParticles(*p, builder);
      continue;
    }
    for (auto& collector : _collectors) {
      CollectResult r = collector(*comp, builder);
      if (r == CollectResult::NotMine) continue;
      // The collector has drawn the children itself, so visiting them would draw them twice. The
      // object's remaining components are still handled.
      if (r == CollectResult::DrawnSubtree) skipChildren = true;
      break;
    }
  }
  if (skipChildren) return;
  for (Transform* child : go->transform()->children()) Visit(child->gameObject(), builder, sequence);
}

void RenderSystem::CollectSprite(SpriteRenderer& s, DrawBuilder& b) {
  if (!b.camera()) return;
  SpriteRef ref = s.ShownFrame();
  if (!ref) return;
  const SpriteFrame& f = *ref.frame;
  Transform* t = s.transform();
  Placement2D pl = Decompose(*t);
  const float ppu = b.pixelsPerUnit();
  const float texel = ppu / ref.atlas->pixelsPerUnit;  // design pixels per page pixel at scale 1
  Vec3 wp = b.DrawnPosition(*t);
  Vec2 sp = b.ToScreen(wp.xy());
  // The inequality works as an exclusive or: a flipped sprite on a mirrored object is drawn
  // unflipped.
  const bool flipX = s.flipX != pl.mirrored;
  const bool flipY = s.flipY;
  const Color color = s.FinalColor();

  DrawItem proto;
  proto.kind = DrawKind::Sprite;
  proto.texture = ref.atlas->name;
  proto.color = color;
  proto.blend = s.additive ? BlendMode::Additive : BlendMode::Alpha;
  proto.sortOrder = s.sortingOrder;
  proto.z = wp.z;
  proto.sourceId = s.GetInstanceID();
  proto.flipX = flipX;
  proto.flipY = flipY;

  if (s.drawMode == SpriteDrawMode::Simple) {
    DrawItem it = proto;
    it.srcX = f.x;
    it.srcY = f.y;
    it.srcW = f.w;
    it.srcH = f.h;
    it.size = {static_cast<float>(f.w) * texel * pl.sx, static_cast<float>(f.h) * texel * pl.sy};
    // Mirroring moves the pivot to the other side of the image, so a pivot of 0.2 becomes 0.8 and
    // the same spot of the picture stays on the object.
    it.pivot = {flipX ? 1.0f - f.pivotX : f.pivotX, flipY ? 1.0f - f.pivotY : f.pivotY};
    it.position = sp;
    // Decompose gives a counter-clockwise angle in a world where y points up; the sign changes
    // because screen y points down.
    it.rotation = -pl.angle;
    // Done before the on-screen test, because a sprite above the top edge is itself out of sight
    // while its fill still reaches down into view. A rotated sprite gets none, as the fill is an
    // axis-aligned rectangle.
    if (s.fillBelow.a > 0.0f && pl.angle == 0.0f)
      FillBelow(b, proto, s.fillBelow, sp.x - it.pivot.x * it.size.x, it.size.x,
                sp.y + (1.0f - it.pivot.y) * it.size.y);
    float reach = std::max(it.size.x, it.size.y);
    if (!OnScreen(sp.x - reach, sp.y - reach, 2 * reach, 2 * reach, b.list())) return;
    b.Add(it);
    if (const GlowLook* glow = s.Glow()) {
      // The glow: an additive copy, a little larger, cycling through hues and pulsing.
      double tm = b.time();
      DrawItem g = it;
      float pulse = 0.5f + 0.5f * static_cast<float>(std::sin(tm * glow->pulseRate));
      // The pivot is a fraction of the size, so the resized copy grows around the same point as
      // the sprite.
      g.size = it.size * (glow->scale + glow->scalePulse * pulse);
      Color hue = Rainbow(tm * glow->hueTurnsPerSecond);
      g.color = {hue.r, hue.g, hue.b, (glow->alpha + glow->alphaPulse * pulse) * color.a};
      g.blend = BlendMode::Additive;
      b.Add(g);
    }
    return;
  }

  // Tiled and sliced areas are axis-aligned rectangles of `size` world units times the scale.
  const float areaW = s.size.x * pl.sx * ppu, areaH = s.size.y * pl.sy * ppu;
  // The pivot fractions count from the top left, as screen coordinates do, so subtracting their
  // share of the size gives the top-left corner.
  Rect area{sp.x - f.pivotX * areaW, sp.y - f.pivotY * areaH, areaW, areaH};
  if (s.fillBelow.a > 0.0f && pl.angle == 0.0f)
    FillBelow(b, proto, s.fillBelow, area.x, area.width, area.y + area.height);
  if (!OnScreen(area.x, area.y, area.width, area.height, b.list())) return;
  // A frame without borders does not enter here, even in Sliced mode, and is tiled below.
  if (s.drawMode == SpriteDrawMode::Sliced && f.sliced()) {
    EmitSliced(b, ref, area, texel * pl.sx, proto);
    return;
  }
  const float tileW = static_cast<float>(f.w) * texel * pl.sx, tileH = static_cast<float>(f.h) * texel * pl.sy;
  // Keeps out tile sizes near zero, which would make the loops below run a huge number of times or
  // divide by zero.
  if (tileW < 0.5f || tileH < 0.5f) return;
  const DrawList& list = b.list();
  // Only the tiles that meet the screen are emitted; the last row and column are cropped.
  int c0 = std::max(0, static_cast<int>(std::floor((0 - area.x) / tileW)));
  // The columns c0 to c1 count from the area's left edge, with c1 excluded. An area from -250 to
  // 600 with tiles 100 wide on a screen 400 wide gives c0 = 2 and c1 = 7, so the tiles drawn span
  // -50 to 450.
  int c1 = static_cast<int>(std::ceil((std::min(list.designWidth, area.x + area.width) - area.x) / tileW));
  int r0 = std::max(0, static_cast<int>(std::floor((0 - area.y) / tileH)));
  int r1 = static_cast<int>(std::ceil((std::min(list.designHeight, area.y + area.height) - area.y) / tileH));
  for (int r = r0; r < r1; ++r)
    for (int c = c0; c < c1; ++c) {
      float x = area.x + static_cast<float>(c) * tileW, y = area.y + static_cast<float>(r) * tileH;
      float w = std::min(tileW, area.x + area.width - x), h = std::min(tileH, area.y + area.height - y);
      if (w <= 0 || h <= 0) continue;
      DrawItem it = proto;
      // A cropped tile reads the same share of the frame as it covers on screen, so the picture is
      // cut and not squeezed. At least one pixel is read, even for a thin remainder.
      it.srcW = std::max(1, static_cast<int>(std::lround(static_cast<float>(f.w) * w / tileW)));
      it.srcH = std::max(1, static_cast<int>(std::lround(static_cast<float>(f.h) * h / tileH)));
      // In a flipped tile the left edge on screen shows the right end of the frame, so a cropped
      // one must take its pixels from that end.
      it.srcX = flipX ? f.x + f.w - it.srcW : f.x;
      it.srcY = flipY ? f.y + f.h - it.srcH : f.y;
      it.position = {x, y};
      it.size = {w, h};
      it.pivot = {0, 0};
      b.Add(it);
    }
}

void RenderSystem::CollectParticles(ParticleSystem& ps, DrawBuilder& b) {
  const ParticleDefinition* d = ps.definition();
  if (!b.camera() || !d || ps.particleCount() == 0) return;
  SpriteRef ref;
  bool builtin = !d->sprite.empty() && d->sprite[0] == '@';
  if (!builtin) {
    ref = SpriteAtlases::Resolve(d->sprite);
    // A sprite name that does not resolve falls back to a built-in shape, so the effect still
    // shows.
    if (!ref) builtin = true;
  }
  // World-space particles already hold world positions and need no origin. The others follow the
  // object at its smoothed position, as sprites do.
  Vec2 origin = d->worldSpace ? Vec2{} : b.DrawnPosition(*ps.transform()).xy();
  const float z = ps.transform()->position().z;
  const float ppu = b.pixelsPerUnit();
  for (const Particle& p : ps.particles()) {
    // Simulate removes particles whose age has reached their lifetime, so t stays below 1 for
    // those it leaves.
    float t = p.age / p.lifetime;
    float size = p.startSize * Mathf::LerpUnclamped(1.0f, d->sizeEnd, t) * ppu;
    if (size < 0.5f) continue;
    Vec2 sp = b.ToScreen(origin + p.position);
    if (!OnScreen(sp.x - size, sp.y - size, 2 * size, 2 * size, b.list())) continue;
    DrawItem it;
    it.kind = DrawKind::Sprite;
    if (builtin) {
      // The name is tested again because builtin is also set after a failed lookup, when the name
      // is no built-in shape.
      it.texture = (!d->sprite.empty() && d->sprite[0] == '@') ? d->sprite : std::string("@soft");
    } else {
      it.texture = ref.atlas->name;
      it.srcX = ref.frame->x;
      it.srcY = ref.frame->y;
      it.srcW = ref.frame->w;
      it.srcH = ref.frame->h;
    }
    it.position = sp;
    float aspect =
        (!builtin && ref.frame->h > 0) ? static_cast<float>(ref.frame->w) / static_cast<float>(ref.frame->h) : 1.0f;
    // The particle's size is its height, and the width follows the frame's proportions: a 2:1
    // frame at size 10 is drawn 20 by 10.
    it.size = {size * aspect, size};
    it.pivot = {0.5f, 0.5f};
    it.rotation = -p.rotation;
    it.color = d->ColorAt(t);
    it.blend = d->additive ? BlendMode::Additive : BlendMode::Alpha;
    it.sortOrder = d->sortingOrder;
    it.z = z;
    it.sourceId = ps.GetInstanceID();
    b.Add(it);
  }
}

}  // namespace eng
