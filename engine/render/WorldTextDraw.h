// WorldTextDraw: labels that live in the world (a Text on an object outside every Canvas: a
// checkpoint's name, a flag's points) drawn where their object is, with the world's sprites.
// Depends on engine_ui (Text) and RenderSystem.
#pragma once

#include "engine/render/RenderSystem.h"

namespace eng {

/// World labels are sized in design pixels at 64 pixels per world unit (fontSize 32: half a unit
/// tall), so they scale with the camera's zoom like the sprites around them.
constexpr float kWorldTextPixelsPerUnit = 64.0f;
/// Draw order of world labels among world renderers: over the level's sprites and effects.
constexpr int kWorldTextSortingOrder = 200;

/// Collector of RenderSystem for a Text outside any Canvas: one text block centred on the object's
/// drawn position (unwrapped, 16 world units wide, aligned as the label says), tinted with its
/// colour. A Text under a Canvas is left to the UI overlay.
CollectResult WorldTextCollector(Component& component, DrawBuilder& builder);

}  // namespace eng
