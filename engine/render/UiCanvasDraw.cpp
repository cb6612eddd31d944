// UiCanvasDraw: images (solid, simple, sliced, filled) and rich-text labels.
#include "engine/render/UiCanvasDraw.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

namespace eng {

TextAlign HorizontalAlign(TextAlignment a) {
  switch (a) {
    case TextAlignment::UpperLeft:
    case TextAlignment::MiddleLeft:
    case TextAlignment::LowerLeft:
      return TextAlign::Left;
    case TextAlignment::UpperRight:
    case TextAlignment::MiddleRight:
    case TextAlignment::LowerRight:
      return TextAlign::Right;
    default:
      return TextAlign::Center;
  }
}
TextVAlign VerticalAlign(TextAlignment a) {
  switch (a) {
    case TextAlignment::UpperLeft:
    case TextAlignment::UpperCenter:
    case TextAlignment::UpperRight:
      return TextVAlign::Top;
    case TextAlignment::LowerLeft:
    case TextAlignment::LowerCenter:
    case TextAlignment::LowerRight:
      return TextVAlign::Bottom;
    default:
      return TextVAlign::Middle;
  }
}

namespace {

// How a UI rect is turned and mirrored on screen, from its corners (top-left, top-right,
// bottom-right, bottom-left in screen pixels, y down).
struct Turn {
  float degrees = 0;  // clockwise on screen
  bool mirrored = false;
  Vec2 centre{};
  Vec2 size{};  // unturned width and height
};
Turn TurnOf(const UIDrawItem& ui) {
  const Vec2 u = ui.corners[1] - ui.corners[0];  // the rect's +x
  const Vec2 v = ui.corners[3] - ui.corners[0];  // the rect's down
  Turn t;
  t.mirrored = u.x * v.y - u.y * v.x < 0;            // one axis flipped by a negative scale
  const Vec2 x = t.mirrored ? Vec2{-u.x, -u.y} : u;  // a mirrored rect is drawn flipped in x
  t.degrees = std::atan2(x.y, x.x) * Mathf::kRad2Deg;
  t.centre = (ui.corners[0] + ui.corners[2]) * 0.5f;
  t.size = {std::sqrt(u.x * u.x + u.y * u.y), std::sqrt(v.x * v.x + v.y * v.y)};
  return t;
}
bool Turned(const Turn& t) { return t.mirrored || std::fabs(t.degrees) > 0.01f; }

}  // namespace

void CollectUiItems(const std::vector<UIDrawItem>& items, Vec2 uiScreen, DrawBuilder& b) {
  if (uiScreen.x <= 0 || uiScreen.y <= 0) return;
  const DrawList& list = b.list();
  const float k = list.designWidth / uiScreen.x;  // UI pixels to design pixels (same aspect)
  const float ky = list.designHeight / uiScreen.y;
  std::uint32_t order = 0;
  for (const UIDrawItem& ui : items) {
    const int layer = 1 + ui.canvasSortingOrder;
    Rect r{ui.bounds.x * k, ui.bounds.y * ky, ui.bounds.width * k, ui.bounds.height * ky};
    // A turned or mirrored image is built unturned around its centre, then its pieces are turned.
    Turn turn;
    if (ui.kind == UIDrawItem::Kind::Image && !ui.sprite.empty()) {
      turn = TurnOf(ui);
      if (Turned(turn)) {
        turn.centre = {turn.centre.x * k, turn.centre.y * ky};
        turn.size = {turn.size.x * k, turn.size.y * ky};
        r = {turn.centre.x - turn.size.x * 0.5f, turn.centre.y - turn.size.y * 0.5f, turn.size.x, turn.size.y};
      }
    }
    std::uint64_t id = ui.graphic ? ui.graphic->GetInstanceID() : 0;
    // Canvas items come in drawing order already: keep it through the sort.
    std::uint32_t seq = b.sequence() + (++order);
    std::size_t first = list.items.size();
    if (ui.kind == UIDrawItem::Kind::Image) {
      if (ui.sprite.empty()) {
        if (ui.imageType == ImageType::Filled && ui.fillPolygon.empty()) continue;  // nothing filled
        DrawItem it;
        it.kind = DrawKind::Solid;
        if (ui.imageType == ImageType::Filled)
          for (Vec2 p : ui.fillPolygon) it.polygon.push_back({p.x, 1 - p.y});
        it.position = {r.x, r.y};
        it.size = {r.width, r.height};
        it.pivot = {0, 0};
        it.color = ui.color;
        it.sortLayer = layer;
        it.sourceId = id;
        b.Add(it);
      } else if (ui.imageType == ImageType::Sliced) {
        b.AddScreenSliced(ui.sprite, r, ui.color, layer, 0, id, k);
      } else if (ui.imageType == ImageType::Filled) {
        // An empty fill (amount 0) shows nothing.
        if (ui.fillPolygon.empty()) continue;
        // The shown part's bounds crop the frame (exact for horizontal and vertical fills).
        float u0 = 1, v0 = 1, u1 = 0, v1 = 0;
        for (Vec2 p : ui.fillPolygon) {
          u0 = std::min(u0, p.x);
          u1 = std::max(u1, p.x);
          v0 = std::min(v0, p.y);
          v1 = std::max(v1, p.y);
        }
        const bool rectangular =
            ui.fillPolygon.size() == 4 && std::all_of(ui.fillPolygon.begin(), ui.fillPolygon.end(), [&](Vec2 p) {
              return (p.x == u0 || p.x == u1) && (p.y == v0 || p.y == v1);
            });
        if (!rectangular) {
          // A radial fill: the whole frame, cut to the wedge (v up in the UI, y down here).
          if (u1 > u0 && v1 > v0 && b.AddScreenSprite(ui.sprite, r, ui.color, layer, 0, id, ui.preserveAspect)) {
            DrawItem& it = b.list().items.back();
            it.polygon.reserve(ui.fillPolygon.size());
            for (Vec2 p : ui.fillPolygon) it.polygon.push_back({p.x, 1 - p.y});
          }
        } else if (u1 > u0 && v1 > v0 && b.AddScreenSprite(ui.sprite, r, ui.color, layer, 0, id, ui.preserveAspect)) {
          DrawItem& it = b.list().items.back();
          Rect full{it.position.x, it.position.y, it.size.x, it.size.y};
          int sx = it.srcX, sy = it.srcY, sw = it.srcW, sh = it.srcH;
          it.srcX = sx + static_cast<int>(u0 * static_cast<float>(sw));
          it.srcW = std::max(1, static_cast<int>((u1 - u0) * static_cast<float>(sw)));
          it.srcY = sy + static_cast<int>((1 - v1) * static_cast<float>(sh));
          it.srcH = std::max(1, static_cast<int>((v1 - v0) * static_cast<float>(sh)));
          it.position = {full.x + u0 * full.width, full.y + (1 - v1) * full.height};
          it.size = {(u1 - u0) * full.width, (v1 - v0) * full.height};
        }
      } else {
        b.AddScreenSprite(ui.sprite, r, ui.color, layer, 0, id, ui.preserveAspect);
      }
    } else {
      TextBlock block;
      for (const TextRun& run : ui.runs) {
        DrawTextRun d;
        d.size = run.fontSize * ui.scale * ky;
        if (run.kind == TextRun::Kind::LineBreak) {
          d.lineBreak = true;
        } else if (run.kind == TextRun::Kind::Sprite) {
          d.sprite = ui.spriteAsset + "/" + std::to_string(run.spriteIndex);
          if (ui.tintSprites) d.color = run.color;  // else icons keep their own colours
        } else {
          d.text = run.text;
          d.color = run.color;
        }
        block.runs.push_back(std::move(d));
      }
      block.align = HorizontalAlign(ui.alignment);
      block.valign = VerticalAlign(ui.alignment);
      block.wrap = ui.wordWrap;
      block.lineSpacing = ui.lineSpacing;
      block.font = ui.font;
      if (ui.outlineWidth > 0 && ui.outlineColor.a > 0) {
        block.outline = ui.outlineColor;
        block.outlineWidth = ui.outlineWidth * ui.scale * ky;
      }
      if (ui.shadowColor.a > 0) {
        block.shadow = ui.shadowColor;
        block.shadowOffset = {ui.shadowOffset.x * ui.scale * k, -ui.shadowOffset.y * ui.scale * ky};
      }
      DrawItem it;
      it.kind = DrawKind::Text;
      it.text = b.AddText(std::move(block));
      it.position = {r.x, r.y};
      it.size = {r.width, r.height};
      it.pivot = {0, 0};
      it.color = ui.color;
      it.sortLayer = layer;
      it.sourceId = id;
      b.Add(it);
    }
    for (std::size_t i = first; i < b.list().items.size(); ++i) {
      DrawItem& it = b.list().items[i];
      it.sequence = seq;
      if (Turned(turn)) {
        // About the image's centre: each piece moves with the turn and turns about its own centre.
        Vec2 c{it.position.x + (0.5f - it.pivot.x) * it.size.x, it.position.y + (0.5f - it.pivot.y) * it.size.y};
        Vec2 d = c - turn.centre;
        if (turn.mirrored) d.x = -d.x;
        const float rad = turn.degrees * Mathf::kDeg2Rad, cs = std::cos(rad), sn = std::sin(rad);
        it.position = turn.centre + Vec2{d.x * cs - d.y * sn, d.x * sn + d.y * cs};
        it.pivot = {0.5f, 0.5f};
        it.rotation += turn.degrees;
        if (turn.mirrored) it.flipX = !it.flipX;
      }
      if (ui.hasClip) it.clip = {ui.clip.x * k, ui.clip.y * ky, ui.clip.width * k, ui.clip.height * ky};
    }
  }
}

void UiCanvasOverlay(DrawBuilder& b) {
  UISystem* ui = UISystem::Current();
  if (!ui) return;
  CollectUiItems(ui->BuildDrawList(), ui->screenSize(), b);
}

}  // namespace eng
