// DrawList: one frame's drawing commands in design pixels, sorted back to front. Built by the
// RenderSystem from sprites, tile layers, particles and UI canvases; drawn by a front end.
// Depends on Math only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

/// How a quad is combined with what is below it.
enum class BlendMode { Alpha, Additive };

/// What a draw item shows.
enum class DrawKind {
  Sprite,  ///< a rectangle of an atlas page
  Solid,   ///< a filled rectangle of one colour
  Text,    ///< a laid-out rich text block (see TextBlock)
};

/// One span of a rich text: plain text in one colour and size, an inline sprite, or a line break.
struct DrawTextRun {
  std::string text;  ///< UTF-8 text (empty for icons and breaks)
  Color color = Color::White();
  float size = 32.0f;      ///< font size in design pixels
  std::string sprite;      ///< inline icon "atlas/frame" (text empty)
  bool lineBreak = false;  ///< a forced new line
  bool bold = false;
};

/// Horizontal / vertical placement of text inside its rectangle.
enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

/// A text block of a Text item.
struct TextBlock {
  std::vector<DrawTextRun> runs;
  TextAlign align = TextAlign::Center;
  TextVAlign valign = TextVAlign::Middle;
  bool wrap = true;                ///< wrap at the rectangle's width
  float lineSpacing = 1.0f;        ///< multiple of the line height
  Color outline = Color::Clear();  ///< outline colour (alpha 0: none)
  float outlineWidth = 0.0f;       ///< design pixels
  Color shadow = Color::Clear();   ///< drop shadow colour (alpha 0: none)
  Vec2 shadowOffset{};             ///< design pixels, y down
  std::string font;                ///< face name ("Comfortaa-Bold"); empty: the front end's default
};

/// One drawing command in design pixels (origin top-left, y down). The rectangle is placed so that
/// its pivot (fractions from the left and the top) lies at `position`; `rotation` turns it about the
/// pivot, degrees clockwise on screen.
struct DrawItem {
  DrawKind kind = DrawKind::Sprite;
  std::string texture;                         ///< atlas name whose page is the texture (Sprite)
  int srcX = 0, srcY = 0, srcW = 0, srcH = 0;  ///< source rectangle on the page, pixels (Sprite)
  Vec2 position{};                             ///< pivot point, design pixels
  Vec2 size{};                                 ///< width and height, design pixels
  Vec2 pivot{0.5f, 0.5f};                      ///< fractions from left and top
  float rotation = 0.0f;                       ///< degrees clockwise
  bool flipX = false, flipY = false;
  Color color = Color::White();  ///< tint and alpha
  BlendMode blend = BlendMode::Alpha;
  int text = -1;  ///< index into DrawList::texts (Text)
  Rect clip{};    ///< clip rectangle in design pixels (x, y top-left); width 0: none
  /// Shown part of the rectangle (Sprite, Solid) as a triangle fan from the first point, in fractions
  /// of the rectangle from the left and the top (like `pivot`); the texture follows the same fractions
  /// of the source rectangle. Empty: the whole rectangle. Radial UI fills use it for their wedge.
  std::vector<Vec2> polygon;
  // Sort key, back to front: layer, then order, then z (farther first), then sequence.
  int sortLayer = 0;  ///< 0 world, 1 and up screen canvases
  int sortOrder = 0;
  float z = 0.0f;
  std::uint32_t sequence = 0;  ///< hierarchy order (depth first, sibling order)
  std::uint64_t sourceId = 0;  ///< instance id of the component that made it (tests, picking)
};

/// The frame's drawing: items and the text blocks they point at.
struct DrawList {
  Color clearColor{0.36f, 0.62f, 0.95f, 1.0f};
  float designWidth = 1280.0f, designHeight = 720.0f;
  std::vector<DrawItem> items;
  std::vector<TextBlock> texts;

  void Clear() {
    items.clear();
    texts.clear();
  }
  /// Sorts back to front by (sortLayer, sortOrder, z descending, sequence); stable.
  void Sort();
};

}  // namespace eng
