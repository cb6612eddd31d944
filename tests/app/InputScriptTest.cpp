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
  };
  for (const auto& c : cases) {
    try {
      ParseInputScript(c.text, "t.input", kFrame);
      ADD_FAILURE() << "no error for: " << c.text;
    } catch (const ScriptError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

}  // namespace
