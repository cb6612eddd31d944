// UiCanvasDraw: turns the UI module's draw items (canvases in UI screen pixels) into draw-list items
// in design pixels, above the world. Depends on engine_ui and RenderSystem.
#pragma once

#include <vector>

#include "engine/render/RenderSystem.h"

namespace eng {

struct UIDrawItem;
enum class TextAlignment;

/// A label's alignment as a text block's horizontal and vertical placement (world labels use the
/// horizontal one too).
TextAlign HorizontalAlign(TextAlignment alignment);
TextVAlign VerticalAlign(TextAlignment alignment);

/// Adds UI items; `uiScreen` is the UI's screen size (its items' coordinate space). Canvas sorting
/// order n becomes sortLayer 1 + n, so every canvas draws above the world and in canvas order.
void CollectUiItems(const std::vector<UIDrawItem>& items, Vec2 uiScreen, DrawBuilder& builder);

/// The overlay every RenderSystem starts with: the current World's UISystem, when there is one.
void UiCanvasOverlay(DrawBuilder& builder);

}  // namespace eng
