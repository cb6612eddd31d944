/*
 * Checks the guard that bounds a JSON text by nesting depth, size and NUL bytes. CheckJsonLimits
 * and ParseBoundedJson report a refusal by throwing, while TryParseBoundedJson returns the reason
 * as text and leaves the output untouched when the text is too large or holds a NUL. Reported
 * lines and columns count from one, offsets from zero.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/JsonLimits.h"

namespace {

std::string Nested(int levels, char open = '[', char close = ']') {
  return std::string(levels, open) + std::string(levels, close);
}

TEST(JsonLimits, RefusesDeepNestingWithWhereItWas) {
  eng::JsonLimits limits;
  limits.maxDepth = 4;
  EXPECT_NO_THROW(eng::CheckJsonLimits(Nested(4), limits));
  try {
    eng::CheckJsonLimits("{\"a\":\n  [[[[1]]]]}", limits);
    FAIL() << "five levels passed a limit of four";
  } catch (const eng::JsonLimitError& e) {
    EXPECT_STREQ(e.what(), "nested deeper than 4 levels (at line 2, column 6)");
    EXPECT_EQ(e.line(), 2u);
    EXPECT_EQ(e.column(), 6u);
    EXPECT_EQ(e.offset(), 11u);
  }
}

TEST(JsonLimits, HundredThousandLevelsAreRefusedWithoutRecursion) {
  // Both bracket kinds and an unterminated text: refused by the count before any parser sees it.
  for (const std::string& text : {Nested(100000), std::string(100000, '{'), std::string(100000, '[')}) {
    try {
      (void)eng::ParseBoundedJson(text);
      FAIL() << "100,000 levels parsed";
    } catch (const eng::JsonLimitError& e) {
      // Each bracket takes one level and one column, so the first one past the default limit of
      // 128 is at column 129.
      EXPECT_EQ(e.column(), static_cast<std::size_t>(eng::JsonLimits::kDefaultMaxDepth) + 1);
      EXPECT_NE(std::string(e.what()).find("nested deeper than 128 levels"), std::string::npos) << e.what();
    }
  }
}

TEST(JsonLimits, BracketsInsideStringsDoNotCount) {
  eng::JsonLimits limits;
  // Only the outer container fits, so a single bracket wrongly counted inside a string would fail
  // the case.
  limits.maxDepth = 1;
  // Escaped quotes and backslashes keep the string open or closed exactly as the parser sees it.
  const std::string cases[] = {
      R"(["[[[[", "{{{{"])",
      R"(["\"[[[[", "\\"])",
      R"({"k\\": "]]]]", "x": "\u005b[["})",
  };
  for (const std::string& text : cases) {
    nlohmann::json out;
    EXPECT_EQ(eng::TryParseBoundedJson(text, out, limits), "") << text;
    EXPECT_TRUE(out.is_array() || out.is_object()) << text;
  }
  // After a string closes, brackets count again.
  nlohmann::json out;
  // The escaped backslash does not escape the quote after it, so the string ends there and the
  // inner bracket at column 8 is level two.
  EXPECT_EQ(eng::TryParseBoundedJson(R"(["\\", [1]])", out, limits),
            "nested deeper than 1 levels (at line 1, column 8)");
}

TEST(JsonLimits, RefusesLargeTextsAndReportsParseErrors) {
  eng::JsonLimits limits;
  limits.maxBytes = 8;
  EXPECT_NO_THROW(eng::CheckJsonLimits("[1,2,3,4]", {}));
  nlohmann::ordered_json out = "kept";
  EXPECT_EQ(eng::TryParseBoundedJson("[1,2,3,4]", out, limits), "larger than 8 bytes (9 bytes)");
  // The earlier value proves that a refused text does not touch the output.
  EXPECT_EQ(out, "kept");
  const std::string bad = eng::TryParseBoundedJson("[1,", out);
  EXPECT_NE(bad.find("parse error"), std::string::npos) << bad;
  EXPECT_EQ(eng::TryParseBoundedJson(R"({"b":1,"a":2})", out), "");
  // An ordered_json keeps keys as they came; a plain json would sort a before b.
  EXPECT_EQ(out.dump(), R"({"b":1,"a":2})");
}

TEST(JsonLimits, ATextWithANulByteIsNotJson) {
  // The parser alone stops at the NUL and takes what came before it; the bytes after it are not JSON.
  for (const std::string& text : {std::string("{\"a\":1}\n\0\x80", 10), std::string("[1,\0 2]", 7)}) {
    nlohmann::json out = "kept";
    const std::string why = eng::TryParseBoundedJson(text, out);
    EXPECT_NE(why.find("NUL byte"), std::string::npos) << why;
    EXPECT_EQ(out, "kept");
  }
  try {
    eng::ParseBoundedJson(std::string_view("{\n \"a\": 1\0}", 11));
    ADD_FAILURE() << "accepted";
  } catch (const nlohmann::json::parse_error& e) {
    EXPECT_EQ(e.byte, 10u);
    EXPECT_NE(std::string(e.what()).find("line 2, column 8"), std::string::npos) << e.what();
  }
}

}  // namespace
