/*
 * Checks the input script parser from text to events or to a ScriptError. One test reads a valid
 * script and looks at the resulting events, one feeds in bad lines and compares the error text,
 * and one probes the time, frame and size limits from both sides. The parser gets its text, a file
 * name used in messages and the frame length directly, so no script file is needed.
 */
#include <gtest/gtest.h>

#include "app/InputScript.h"

namespace {

using tavro::app::ParseInputScript;
using tavro::app::ScriptError;
using tavro::app::ScriptEvent;

constexpr double kFrame = 1.0 / 60.0;

TEST(InputScript, ParsesEveryVerbFramesSecondsAndComments) {
  const auto events = ParseInputScript(
      "# a comment line\n"
      "10 press MoveRight   # trailing comment\n"
      "0.5s release MoveRight\n"
      "1s tap 960 540\n"
      "1.5s click Canvas/Main/Play\n"
      "2s key Escape\n"
      "3s pause\n"
      "5s resume\n"
      "6s focus-lost\n"
      "6s focus-gained\n"
      "400 quit\n",
      "t.input", kFrame);
  // Eleven lines give ten events, as the comment line yields none. The two events at 6s show that
  // equal times are in order, and frame 400 at 60 frames a second is about 6.67 s, so it may
  // follow them.
  ASSERT_EQ(events.size(), 10u);
  EXPECT_EQ(*events[0].frame, 10);
  EXPECT_EQ(events[0].verb, ScriptEvent::Verb::Press);
  EXPECT_EQ(events[0].name, "MoveRight");
  EXPECT_DOUBLE_EQ(*events[1].seconds, 0.5);
  EXPECT_FLOAT_EQ(events[2].x, 960);
  EXPECT_EQ(events[3].name, "Canvas/Main/Play");
  EXPECT_EQ(events[5].verb, ScriptEvent::Verb::Pause);
  EXPECT_EQ(events[9].verb, ScriptEvent::Verb::Quit);
}

TEST(InputScript, BadLinesNameTheFileLineAndWhatWasExpected) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // The blank first line in the 'fly' case shows that empty lines still count in the reported
  // number. 1e15s is refused for its form, while 86400.5s is well formed and fails on the range.
  // The twenty-digit frame number does not fit in 64 bits and is reported as no number at all.
  const Case cases[] = {
      {"abc press Jump\n", "t.input:1: expected a frame number"},
      {"\n10 fly\n", "t.input:2: unknown verb 'fly'"},
      {"10 press Fly\n", "t.input:1: unknown button 'Fly'"},
      {"10 press\n", "t.input:1: 'press' expects one button name"},
      {"1s tap 3\n", "t.input:1: 'tap' expects two numbers"},
      {"1s tap a b\n", "t.input:1: 'tap' expects two numbers"},
      {"2s pause now\n", "t.input:1: 'pause' expects no arguments"},
      {"2s quit\n1s quit\n", "t.input:2: events must be in time order"},
      {"-5 quit\n", "t.input:1: expected a frame number"},
      {"10\n", "t.input:1: expected a verb"},
      // Times are plain decimal numbers within 24 hours of simulated time (frames to match).
      {"nans quit\n", "t.input:1: expected a time such as '2.5s'"},
      {"1s quit\nnans quit\n", "t.input:2: expected a time such as '2.5s'"},
      {"infs quit\n", "t.input:1: expected a time"},
      {"0x10s quit\n", "t.input:1: expected a time"},
      {"1e3s quit\n", "t.input:1: expected a time"},
      {"+1s quit\n", "t.input:1: expected a time"},
      {"1e15s quit\n", "t.input:1: expected a time"},
      {"86400.5s quit\n", "t.input:1: times go up to 86400s (24 hours of simulated time), got '86400.5s'"},
      {"5184001 quit\n", "t.input:1: frame numbers go up to 5184000 (24 hours at 60 frames a second)"},
      {"99999999999999999999 quit\n", "t.input:1: expected a frame number"},
      {"1s tap nan 3\n", "t.input:1: 'tap' expects two numbers"},
      {"1s tap 1e9 3\n", "t.input:1: 'tap' expects two numbers"},
  };
  for (const auto& c : cases) {
    try {
      ParseInputScript(c.text, "t.input", kFrame);
      ADD_FAILURE() << "no error for: " << c.text;
    } catch (const ScriptError& e) {
      // A substring match, so a case may give only the start of the message.
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

TEST(InputScript, LimitsAreInclusiveAndAHugeScriptIsRefusedUpFront) {
  // A time may leave out the digit before the point, as .75s does.
  const auto events = ParseInputScript("0.5s press Jump\n.75s release Jump\n86400s quit\n", "t.input", kFrame);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_DOUBLE_EQ(*events[1].seconds, 0.75);
  EXPECT_DOUBLE_EQ(*events[2].seconds, 86400.0);
  EXPECT_EQ(*ParseInputScript("5184000 quit\n", "t.input", kFrame)[0].frame, 5184000);
  // One byte over the limit. The text is a single long comment, so its size is the only reason to
  // refuse it.
  const std::string huge(tavro::app::kMaxScriptBytes + 1, '#');
  try {
    ParseInputScript(huge, "big.input", kFrame);
    FAIL() << "a script over the size limit was read";
  } catch (const ScriptError& e) {
    EXPECT_STREQ(e.what(), "big.input: the script is larger than 16777216 bytes (16777217 bytes)");
  }
}

}  // namespace
