// Graphic, Image and Text: colours, fill geometry and cached rich-text runs.
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {

// Works out what graphics show and where they are hit: the final colour, the polygon of a partly
// filled image and the runs of a text. Fill shapes are built in 0..1 coordinates of the rect, with
// radial fills going through a fan of points on the square's edge. Text keeps its runs between
// calls and rebuilds them when an input differs.
Color Graphic::EffectiveColor() const {
  Color c{color.r * _tint.r, color.g * _tint.g, color.b * _tint.b, color.a * _tint.a};
  c.a *= CanvasGroup::GroupAlpha(gameObject());
  return c;
}

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

Canvas* Graphic::canvas() const {
  Canvas* c = gameObject()->GetComponentInParent<Canvas>(true);
  return c ? c->rootCanvas() : nullptr;
}

bool Graphic::HitTest(Vec2 world) const {
  auto* rt = rectTransform();
  return rt && rt->ContainsWorldPoint(world);
}

namespace {

// Where a ray from the centre at `angle` (radians) leaves the unit square, in 0..1 coordinates.
Vec2 SquareEdge(float angle) {
  Vec2 d{std::cos(angle), std::sin(angle)};
  // Dividing by the larger component puts the point exactly on a side: 30 degrees gives about (1,
  // 0.79). It is never below about 0.7, so the division is sound.
  float m = std::max(std::fabs(d.x), std::fabs(d.y));
  return Vec2{0.5f, 0.5f} + d * (0.5f / m);
}

// Returns the centre followed by the rim. Amount 0.25 from origin 0, counter-clockwise, sweeps -90
// to 0 degrees: (0.5, 0), the corner (1, 0), then (1, 0.5).
std::vector<Vec2> RadialFan(float amount, int origin, bool clockwise) {
  constexpr float kQuarter = Mathf::kPi * 0.5f;
  // Origins 0 bottom, 1 right, 2 top, 3 left, as angles from +x.
  const float starts[4] = {-kQuarter, 0.0f, kQuarter, Mathf::kPi};
  float start = starts[std::clamp(origin, 0, 3)];
  float sweep = amount * 2.0f * Mathf::kPi * (clockwise ? -1.0f : 1.0f);
  std::vector<Vec2> rim{SquareEdge(start)};
  // The square's corners lie at odd multiples of 45 degrees; every one passed becomes a vertex.
  const float kCorner = Mathf::kPi * 0.25f;
  float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
  std::vector<float> corners;
  // Sweeps stay within -450 to 540 degrees, which this range of corners more than covers.
  for (int k = -12; k <= 12; ++k) {
    float a = kCorner + static_cast<float>(k) * kQuarter;
    // The margin drops a corner lying on either end of the sweep, since both ends are added
    // separately and would be duplicated.
    if (a > lo + 1e-5f && a < hi - 1e-5f) corners.push_back(a);
  }
  // Corners were gathered in ascending order, but a clockwise sweep meets them descending.
  if (clockwise) std::reverse(corners.begin(), corners.end());
  for (float a : corners) rim.push_back(SquareEdge(a));
  rim.push_back(SquareEdge(start + sweep));
  // Counter-clockwise winding for every fan.
  if (clockwise) std::reverse(rim.begin(), rim.end());
  std::vector<Vec2> out{{0.5f, 0.5f}};
  out.insert(out.end(), rim.begin(), rim.end());
  return out;
}

}  // namespace

std::vector<Vec2> Image::FillPolygon() const {
  const std::vector<Vec2> quad{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  if (type != ImageType::Filled) return quad;
  float f = Mathf::Clamp01(fillAmount);
  if (f >= 1.0f) return quad;
  if (f <= 0.0f) return {};
  switch (fillMethod) {
    case FillMethod::Horizontal:
      // Origin 1 grows from the far side: f = 0.25 covers x from 0.75 to 1.
      if (fillOrigin == 1) return {{1 - f, 0}, {1, 0}, {1, 1}, {1 - f, 1}};
      return {{0, 0}, {f, 0}, {f, 1}, {0, 1}};
    case FillMethod::Vertical:
      if (fillOrigin == 1) return {{0, 1 - f}, {1, 1 - f}, {1, 1}, {0, 1}};
      return {{0, 0}, {1, 0}, {1, f}, {0, f}};
    case FillMethod::Radial360:
      return RadialFan(f, fillOrigin, fillClockwise);
  }
  return quad;
}

const std::vector<TextRun>& Text::runs() const {
  // The flag forces the first parse even if the inputs equal the cached defaults. Any new input to
  // parsing must be compared here and stored below, or stale runs are returned.
  if (_parsed && _parsedText == text && _parsedColor == color && _parsedSize == fontSize && _parsedRich == richText)
    return _runs;
  if (richText) {
    _runs = ParseRichText(text, color, fontSize);
  } else {
    _runs.clear();
    std::size_t start = 0;
    // Equality lets a trailing newline finish through the npos break. Empty lines add no text run:
    // "a\n\nb" gives text, break, break, text.
    while (start <= text.size()) {
      std::size_t nl = text.find('\n', start);
      std::size_t end = nl == std::string::npos ? text.size() : nl;
      if (end > start)
        _runs.push_back(TextRun{TextRun::Kind::Text, text.substr(start, end - start), color, fontSize, -1});
      if (nl == std::string::npos) break;
      _runs.push_back(TextRun{TextRun::Kind::LineBreak, {}, color, fontSize, -1});
      start = nl + 1;
    }
  }
  _parsedText = text;
  _parsedColor = color;
  _parsedSize = fontSize;
  _parsedRich = richText;
  _parsed = true;
  return _runs;
}

std::string Text::PlainText() const { return richText ? StripRichText(text) : text; }

}  // namespace eng
