/*
 * Checks the rich-text parser by turning its list of runs into plain text and comparing that with
 * expected strings. A table pairs each markup input with the runs it must give, one per line, and
 * a single test walks the table with white and size 40 as the base style. Rows cover both accepted
 * tags and malformed ones, which must come back as literal text. A second test checks the
 * stripping function directly on strings.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/ui/RichText.h"

namespace {

using eng::Color;
using eng::TextRun;

std::string Hex(Color c) {
  char buf[16];
  // Adding 0.5 before the cast rounds to the nearest byte, so a channel parsed from 80 (128/255)
  // prints as 80 even if the float product lands just under 128.
  auto b = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
  std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", b(c.r), b(c.g), b(c.b), b(c.a));
  return buf;
}

// One line per run: "text 'abc' FF0000FF 40", "sprite 1 FFFFFFFF 40", "br".
std::string Describe(const std::vector<TextRun>& runs) {
  std::string out;
  for (const TextRun& r : runs) {
    char size[32];
    // %g drops trailing zeros and keeps six significant digits, so 65% of 40 prints as "26"
    // despite float rounding.
    std::snprintf(size, sizeof size, "%g", r.fontSize);
    switch (r.kind) {
      case TextRun::Kind::Text:
        out += "text '" + r.text + "' " + Hex(r.color) + " " + size;
        break;
      case TextRun::Kind::Sprite:
        out += "sprite " + std::to_string(r.spriteIndex) + " " + Hex(r.color) + " " + size;
        break;
      case TextRun::Kind::LineBreak:
        out += "br";
        break;
    }
    out += "\n";
  }
  return out;
}

// `expected` must match the output of Describe exactly, including the newline after each run; an
// empty string means no runs at all.
struct Case {
  const char* name;
  const char* input;
  const char* expected;
};

const Case kCases[] = {
    {"plain text is one run", "Hello", "text 'Hello' FFFFFFFF 40\n"},
    {"colour applies until closed", "a<color=#FF0000>b</color>c",
     "text 'a' FFFFFFFF 40\ntext 'b' FF0000FF 40\ntext 'c' FFFFFFFF 40\n"},
    {"colour with alpha and quotes", "<color=\"#00FF0080\">g</color>", "text 'g' 00FF0080 40\n"},
    {"tag names ignore case", "<COLOR=#0000FF>x</Color>", "text 'x' 0000FFFF 40\n"},
    {"size percent and a newline", "<size=65%>LEVEL 3</size>\nSTART",
     "text 'LEVEL 3' FFFFFFFF 26\nbr\ntext 'START' FFFFFFFF 40\n"},
    {"absolute size", "<size=20>s</size>", "text 's' FFFFFFFF 20\n"},
    {"sprite glyph takes the style in effect", "12 <color=#FF0000><sprite=1></color>",
     "text '12 ' FFFFFFFF 40\nsprite 1 FF0000FF 40\n"},
    {"nested tags unwind in order", "<color=#FF0000>r<size=50%>s<color=#00FF00>g</color>t</size>u</color>",
     "text 'r' FF0000FF 40\ntext 's' FF0000FF 20\ntext 'g' 00FF00FF 20\ntext 't' FF0000FF 20\ntext 'u' FF0000FF 40\n"},
    {"nested percentages multiply", "<size=50%><size=50%>q</size></size>", "text 'q' FFFFFFFF 10\n"},
    {"unclosed tag runs to the end", "<color=#00FF00>green\nstill",
     "text 'green' 00FF00FF 40\nbr\ntext 'still' 00FF00FF 40\n"},
    {"unknown tags stay literal", "<b>bold</b>", "text '<b>bold</b>' FFFFFFFF 40\n"},
    {"bad colour stays literal", "<color=#GG0000>x", "text '<color=#GG0000>x' FFFFFFFF 40\n"},
    {"negative sprite stays literal", "<sprite=-1>", "text '<sprite=-1>' FFFFFFFF 40\n"},
    {"bad size stays literal", "<size=big>x</size>", "text '<size=big>x</size>' FFFFFFFF 40\n"},
    {"closing tag with nothing open stays literal", "x</color>y", "text 'x</color>y' FFFFFFFF 40\n"},
    {"lone angle brackets are text", "a < b <sprite=0> c>d",
     "text 'a < b ' FFFFFFFF 40\nsprite 0 FFFFFFFF 40\ntext ' c>d' FFFFFFFF 40\n"},
    {"unterminated tag is text", "a <color=#FF0000", "text 'a <color=#FF0000' FFFFFFFF 40\n"},
    {"br tag and CRLF are one break each", "a<br>b\r\nc",
     "text 'a' FFFFFFFF 40\nbr\ntext 'b' FFFFFFFF 40\nbr\ntext 'c' FFFFFFFF 40\n"},
    {"empty text gives no runs", "", ""},
    {"adjacent same-style text merges", "a<color=#FFFFFF>b</color>c", "text 'abc' FFFFFFFF 40\n"},
};

TEST(RichText, ParsesEveryCaseOfTheTable) {
  for (const Case& c : kCases) {
    // The trace puts the row's name in a failure message, and EXPECT_EQ lets the remaining rows
    // run after one fails.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Describe(eng::ParseRichText(c.input, Color::White(), 40.0f)), c.expected);
  }
}

TEST(RichText, StripKeepsTextAndLineBreaksOnly) {
  EXPECT_EQ(eng::StripRichText("<size=65%>LEVEL 3</size>\nSTART"), "LEVEL 3\nSTART");
  // The sprite tag vanishes without a substitute, while `<b>`, which the parser does not know,
  // stays as text just as in the table.
  EXPECT_EQ(eng::StripRichText("-5 <sprite=1><b>"), "-5 <b>");
}

}  // namespace
