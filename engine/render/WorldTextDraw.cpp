// WorldTextDraw: a world label as one draw-list text block at its object's place.
#include "engine/render/WorldTextDraw.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/UiCanvasDraw.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace eng {
namespace {
// The width of a world label's box, world units: wide enough that a name never wraps.
constexpr float kWorldTextWidth = 16.0f;

}  // namespace

// Builds the text block from the label's runs first, then adds one draw item that refers to it by
// the value AddText returns.
CollectResult WorldTextCollector(Component& component, DrawBuilder& b) {
  auto* label = dynamic_cast<Text*>(&component);
  if (!label) return CollectResult::NotMine;
  if (label->canvas()) return CollectResult::NotMine;  // the UI overlay draws canvas labels
  // Still answers Drawn with nothing added, because the label belongs to this collector even when
  // there is no camera or text.
  if (!b.camera() || label->text.empty()) return CollectResult::Drawn;
  // At 128 pixels per unit the scale is 2, so fontSize 32 becomes 64 pixels, still half a unit.
  const float scale = b.pixelsPerUnit() / kWorldTextPixelsPerUnit;
  TextBlock block;
  float tallest = 0.0f;
  for (const TextRun& run : label->runs()) {
    DrawTextRun d;
    d.size = run.fontSize * scale;
    tallest = std::max(tallest, d.size);
    if (run.kind == TextRun::Kind::LineBreak) {
      d.lineBreak = true;
    } else if (run.kind == TextRun::Kind::Sprite) {
      // The run's colour is not copied here, so an icon keeps the default colour of DrawTextRun.
      d.sprite = label->spriteAsset + "/" + std::to_string(run.spriteIndex);
    } else {
      d.text = run.text;
      d.color = run.color;
    }
    block.runs.push_back(std::move(d));
  }
  block.align = HorizontalAlign(label->alignment);
  block.wrap = false;
  block.lineSpacing = label->lineSpacing;
  block.font = label->font;
  if (label->outlineWidth > 0 && label->outlineColor.a > 0) {
    block.outline = label->outlineColor;
    block.outlineWidth = label->outlineWidth * scale;
  }
  if (label->shadowColor.a > 0) {
    block.shadow = label->shadowColor;
    // Screen y grows downwards, so y changes sign: an offset of -2 at scale 1.5 becomes 3, below
    // the text.
    block.shadowOffset = {label->shadowOffset.x * scale, -label->shadowOffset.y * scale};
  }
  const Vec2 at = b.ToScreen(b.DrawnPosition(*label->transform()).xy());
  // The box is twice the tallest run, 96 for a 48 pixel run, and at least 1 so that it never has
  // zero height.
  const float width = kWorldTextWidth * b.pixelsPerUnit(), height = std::max(1.0f, tallest * 2.0f);
  DrawItem it;
  it.kind = DrawKind::Text;
  // The block is moved away here, so its fields must all be set before this line.
  it.text = b.AddText(std::move(block));
  it.position = at;
  it.size = {width, height};
  it.pivot = {0.5f, 0.5f};
  it.color = label->EffectiveColor();
  it.sortOrder = kWorldTextSortingOrder;
  it.z = label->transform()->position().z;
  it.sourceId = label->GetInstanceID();
  b.Add(it);
  return CollectResult::Drawn;
}

}  // namespace eng
