// RichText: the markup parser of labels (colour, size, inline sprites, line breaks).
#include "engine/ui/RichText.h"

#include <cctype>
#include <charconv>
#include <optional>

namespace eng {
namespace {

// Turns label markup into styled runs in one left-to-right pass. Two stacks, colours and sizes,
// hold the style in effect at their tops, and a start index marks literal text not yet emitted. A
// line break or an accepted tag first flushes that literal in the old style, then changes a stack
// or adds its own run; a rejected tag stays in the literal. Stripping runs the same parser, so
// both agree on what counts as a tag.
struct Style {
  Color color;
  float fontSize;
};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Trims outside and inside one matching pair of quotes, so " 40 " gives 40; an unpaired quote
// stays in the value.
std::string_view Unquote(std::string_view s) {
  s = Trim(s);
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) s = s.substr(1, s.size() - 2);
  return Trim(s);
}

// Accepts the string only when from_chars uses all of it, so 12abc is refused rather than read as
// 12.
std::optional<float> ParseFloat(std::string_view s) {
  if (s.empty()) return std::nullopt;
  float v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

std::optional<int> ParseIndex(std::string_view s) {
  if (s.empty()) return std::nullopt;
  int v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || ptr != s.data() + s.size() || v < 0) return std::nullopt;
  return v;
}

// Builds the run list while the parser walks the text.
class RunBuilder {
 public:
  explicit RunBuilder(std::vector<TextRun>& out) : _out(out) {}
  void Text(std::string_view s, const Style& st) {
    if (s.empty()) return;
    if (!_out.empty()) {
      TextRun& last = _out.back();
      // Exact float comparison is enough because styles are copied from the parser's stacks. When
      // a colour pair encloses nothing, the text before and after it merges into one run; a sprite
      // or break in between prevents that.
      if (last.kind == TextRun::Kind::Text && last.color == st.color && last.fontSize == st.fontSize) {
        last.text.append(s);
        return;
      }
    }
    TextRun r;
    r.kind = TextRun::Kind::Text;
    r.text = std::string(s);
    r.color = st.color;
    r.fontSize = st.fontSize;
    _out.push_back(std::move(r));
  }
  void Sprite(int index, const Style& st) {
    TextRun r;
    r.kind = TextRun::Kind::Sprite;
    r.spriteIndex = index;
    r.color = st.color;
    r.fontSize = st.fontSize;
    _out.push_back(std::move(r));
  }
  void Break(const Style& st) {
    TextRun r;
    r.kind = TextRun::Kind::LineBreak;
    r.color = st.color;
    r.fontSize = st.fontSize;
    _out.push_back(std::move(r));
  }

 private:
  std::vector<TextRun>& _out;
};

enum class TagKind { OpenColor, CloseColor, OpenSize, CloseSize, Sprite, Break };

struct Tag {
  TagKind kind;
  Color color{};
  float size = 0;
  bool sizeIsPercent = false;
  int sprite = -1;
};

// Interprets the inside of "<...>"; nullopt for anything not recognised (kept literal by the caller).
std::optional<Tag> ReadTag(std::string_view body) {
  body = Trim(body);
  std::string name;
  std::string_view value;
  bool hasValue = false;
  if (auto eq = body.find('='); eq != std::string_view::npos) {
    name = Lower(Trim(body.substr(0, eq)));
    value = Unquote(body.substr(eq + 1));
    hasValue = true;
  } else {
    name = Lower(body);
  }
  if (!hasValue) {
    if (name == "/color") return Tag{TagKind::CloseColor};
    if (name == "/size") return Tag{TagKind::CloseSize};
    if (name == "br" || name == "br/" || name == "br /") return Tag{TagKind::Break};
    return std::nullopt;
  }
  if (name == "color") {
    // TryParseHtml takes a C string, and a string_view into the label is not null-terminated at
    // the value's end.
    std::string v(value);
    Color c;
    if (!Color::TryParseHtml(v.c_str(), c)) return std::nullopt;
    Tag t{TagKind::OpenColor};
    t.color = c;
    return t;
  }
  if (name == "size") {
    Tag t{TagKind::OpenSize};
    // 65% leaves 65 with the percent flag set, and 40px leaves 40; the later Trim also lets "65 %"
    // through.
    if (!value.empty() && value.back() == '%') {
      value.remove_suffix(1);
      t.sizeIsPercent = true;
    } else if (value.size() > 2 && Lower(value.substr(value.size() - 2)) == "px") {
      value.remove_suffix(2);
    }
    auto f = ParseFloat(Trim(value));
    if (!f || *f < 0) return std::nullopt;
    t.size = *f;
    return t;
  }
  if (name == "sprite") {
    auto i = ParseIndex(value);
    if (!i) return std::nullopt;
    Tag t{TagKind::Sprite};
    t.sprite = *i;
    return t;
  }
  return std::nullopt;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, float baseFontSize) {
  std::vector<TextRun> out;
  RunBuilder b(out);
  // The base values are never popped, as closing tags need more than one entry, so back() stays
  // valid throughout.
  std::vector<Color> colors{baseColor};
  std::vector<float> sizes{baseFontSize};
  auto style = [&] { return Style{colors.back(), sizes.back()}; };

  std::size_t i = 0;
  std::size_t literalStart = 0;
  // Uses the style at the moment of the call, so it must run before a stack changes. It leaves
  // literalStart alone; the caller moves it past the consumed characters, or the same text would
  // be emitted again.
  auto flush = [&](std::size_t end) {
    if (end > literalStart) b.Text(text.substr(literalStart, end - literalStart), style());
  };
  while (i < text.size()) {
    char c = text[i];
    if (c == '\n' || c == '\r') {
      flush(i);
      b.Break(style());
      i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
      literalStart = i;
      continue;
    }
    if (c != '<') {
      ++i;
      continue;
    }
    std::size_t close = text.find('>', i + 1);
    // A nested '<' before the '>' means this '<' is plain text ("a < b <color=...>").
    std::size_t nextOpen = text.find('<', i + 1);
    if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
      // Steps over this one character only, so the next '<' gets its own chance to open a tag.
      ++i;
      continue;
    }
    auto tag = ReadTag(text.substr(i + 1, close - i - 1));
    bool consumed = true;
    if (!tag) {
      consumed = false;
    } else {
      switch (tag->kind) {
        case TagKind::OpenColor:
          flush(i);
          colors.push_back(tag->color);
          break;
        case TagKind::CloseColor:
          // With only the base left the closing tag is literal; not flushing keeps it in one piece
          // with the text around it.
          if (colors.size() > 1) {
            flush(i);
            colors.pop_back();
          } else {
            consumed = false;
          }
          break;
        case TagKind::OpenSize:
          flush(i);
          // Percentages compound when nested: with a base of 40, 50% gives 20 and another 50%
          // inside it gives 10; closing the inner one returns to 20.
          sizes.push_back(tag->sizeIsPercent ? sizes.back() * tag->size / 100.0f : tag->size);
          break;
        case TagKind::CloseSize:
          if (sizes.size() > 1) {
            flush(i);
            sizes.pop_back();
          } else {
            consumed = false;
          }
          break;
        case TagKind::Sprite:
          flush(i);
          b.Sprite(tag->sprite, style());
          break;
        case TagKind::Break:
          flush(i);
          b.Break(style());
          break;
      }
    }
    if (consumed) {
      i = close + 1;
      literalStart = i;
    } else {
      i = close + 1;  // the tag's characters stay in the pending literal
    }
  }
  flush(text.size());
  return out;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  // Colour and size are arbitrary here: they can change how text splits into runs, not the joined
  // result.
  for (const TextRun& r : ParseRichText(text, Color::White(), 1.0f)) {
    if (r.kind == TextRun::Kind::Text)
      out += r.text;
    else if (r.kind == TextRun::Kind::LineBreak)
      out += '\n';
  }
  return out;
}

}  // namespace eng
