// Text: a label with rich-text markup, drawn by the renderer with a TrueType font.
// Depends on Graphic and RichText.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace eng {

/// Where the text block sits inside the rect.
enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
/// What happens to text that does not fit the rect.
enum class TextOverflow {
  Overflow,  ///< drawn past the rect
  Truncate,  ///< cut at the rect
  Ellipsis,  ///< the last visible line ends with "..."
};

/// A UI label. The renderer lays out runs() inside the rect (wrapping at word boundaries when
/// `wordWrap`), aligned by `alignment`, clipped by `overflow`. Main thread only.
class Text : public Graphic {
 public:
  std::string KindName() const override { return "Text"; }

  /// The text, with markup when `richText` (see ParseRichText). Game code assigns it directly.
  std::string text;
  /// Font face by file name without extension ("Comfortaa-Bold", "DejaVuSans"), looked up by the
  /// front end in the system's font folders; a face it cannot find is drawn in DejaVu Sans.
  std::string font = "DejaVuSans";
  /// Font size in canvas units (the renderer multiplies by the canvas scale).
  float fontSize = 36.0f;
  /// Line height as a multiple of the font's own line height.
  float lineSpacing = 1.0f;
  TextAlignment alignment = TextAlignment::MiddleCenter;
  TextOverflow overflow = TextOverflow::Overflow;
  bool wordWrap = true;
  /// Whether markup tags are interpreted; when false the text is one literal run (plus line breaks).
  bool richText = true;
  /// Sprite set of the `<sprite=N>` icons: the renderer draws the sprite named "<spriteAsset>/<N>".
  std::string spriteAsset = "Icons";
  /// Whether inline icons take the colour in effect (otherwise drawn untinted, alpha still applies).
  bool tintSprites = false;
  /// Outline around the glyphs (alpha 0 or width 0: none); width in canvas units, like fontSize.
  Color outlineColor = Color::Clear();
  float outlineWidth = 0.0f;
  /// Drop shadow: a copy of the glyphs (with their outline) in this colour, moved by the offset in
  /// canvas units (x right, y up, so (3, -3) falls below right); alpha 0: none.
  Color shadowColor = Color::Clear();
  Vec2 shadowOffset{2.0f, -2.0f};

  /// Sets the text (same as assigning `text`).
  void SetText(std::string value) { text = std::move(value); }
  /// The parsed runs of the current text with this label's colour and size (colour before tint and
  /// group alpha). Re-parsed only when text, colour, size or richText changed.
  const std::vector<TextRun>& runs() const;
  /// The text without markup (what a dump shows).
  std::string PlainText() const;

 private:
  mutable std::vector<TextRun> _runs;
  mutable std::string _parsedText;
  mutable Color _parsedColor{};
  mutable float _parsedSize = -1.0f;
  mutable bool _parsedRich = true;
  mutable bool _parsed = false;
};

}  // namespace eng
