// RichText: turns a label's text with markup tags into a flat list of styled runs for layout and drawing.
// Depends on Math only; a pure function, safe on any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

/// One piece of a parsed label, in reading order.
struct TextRun {
  enum class Kind {
    Text,       ///< `text` drawn with `color` at `fontSize`
    Sprite,     ///< an inline icon: sprite `spriteIndex` of the label's sprite set, one line high at `fontSize`
    LineBreak,  ///< start a new line
  };
  Kind kind = Kind::Text;
  std::string text;       ///< UTF-8 text (Text runs only)
  Color color{};          ///< colour in effect (the sprite's tint when the label tints its icons)
  float fontSize = 0.0f;  ///< font size in effect, canvas units
  int spriteIndex = -1;   ///< Sprite runs only
  bool operator==(const TextRun&) const = default;
};

/// Parses a label's text. Recognised tags (names case-insensitive):
/// - `<color=#RRGGBB>`, `<color=#RRGGBBAA>` (quotes around the value allowed) ... `</color>`
/// - `<size=65%>` (percent of the size in effect), `<size=40>` (canvas units) ... `</size>`
/// - `<sprite=N>` (N >= 0): an inline icon
/// - `<br>` and the newline character: a line break ("\r\n" counts once)
/// Tags nest; a tag left open applies to the end of the text. Anything else that looks like a tag (an
/// unknown name, a bad value, a closing tag with nothing open, a '<' without '>') is kept as literal
/// text, so a typo shows on screen instead of silently eating characters. Adjacent text of the same
/// style is merged into one run; empty runs are never produced.
std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, float baseFontSize);

/// The text without any recognised tag (sprites dropped, line breaks kept as '\n'): what a reader of a
/// dump or a test sees.
std::string StripRichText(std::string_view text);

}  // namespace eng
