// UIDrawList: the flat, ordered list of what the UI canvases draw this frame, for the renderer.
// Depends on Math, RichText, Image and Text enums.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace eng {

class Graphic;

/// One drawable of a canvas. Coordinates are screen pixels with the origin at the top-left, y down (the
/// window's convention); sizes that come from canvas units are already multiplied by the canvas scale.
struct UIDrawItem {
  enum class Kind { Image, Text };
  Kind kind = Kind::Image;
  /// The graphic (valid until the end of the frame).
  const Graphic* graphic = nullptr;
  /// Sorting order of the canvas it belongs to (items come sorted already).
  int canvasSortingOrder = 0;
  /// Corners: top-left, top-right, bottom-right, bottom-left (rotation and scale applied).
  std::array<Vec2, 4> corners{};
  /// Axis-aligned bounds of the corners.
  Rect bounds{};
  /// Whether the corners form an axis-aligned rect (no rotation): then `bounds` is exact.
  bool axisAligned = true;
  /// Image: the straight-alpha colour to draw with (colour x tint x group alpha).
  /// Text: the multiplier of every run's colour (tint x group alpha; run colours carry the label colour
  /// and the markup colours).
  Color color{};
  /// Clip rect from the RectMasks above (screen pixels), valid when hasClip.
  bool hasClip = false;
  Rect clip{};
  /// Canvas units to screen pixels (multiply font sizes by it).
  float scale = 1.0f;

  // Image
  std::string sprite;  ///< empty: solid rectangle
  /// Sliced: stretch the sprite's 9-slice borders (from the atlas) over the rect; Simple and Filled
  /// draw the whole frame (through fillPolygon).
  ImageType imageType = ImageType::Simple;
  bool preserveAspect = false;
  /// Normalised polygon of the shown part (0,0 = bottom-left of the rect, v up); see Image::FillPolygon.
  std::vector<Vec2> fillPolygon;

  // Text
  std::vector<TextRun> runs;  ///< sizes in canvas units; colours before group alpha
  std::string font;
  float lineSpacing = 1.0f;
  TextAlignment alignment = TextAlignment::MiddleCenter;
  TextOverflow overflow = TextOverflow::Overflow;
  bool wordWrap = true;
  std::string spriteAsset;
  bool tintSprites = false;
  Color outlineColor = Color::Clear();
  float outlineWidth = 0.0f;  ///< canvas units
  Color shadowColor = Color::Clear();
  Vec2 shadowOffset{};  ///< canvas units, y up
};

}  // namespace eng
