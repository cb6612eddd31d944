// Strict reading of config values into typed fields.
#include <gtest/gtest.h>

#include "sdk/config/ConfigJson.h"

namespace Testing {
using namespace Zorvin;
namespace {

// Turns a refusal into false so that the tests can check it in one line. Only ConfigTypeError is
// caught; a JSON literal that does not parse throws something else and fails the test.
template <class T>
bool Reads(const char* json, T& out) {
  try {
    ConfigJson::Read(OrderedJson::parse(json), "k", out);
    return true;
  } catch (const ConfigTypeError&) {
    return false;
  }
}

TEST(ConfigJson, ScalarsAcceptOnlyTheirOwnKinds) {
  bool b = false;
  EXPECT_TRUE(Reads("true", b));
  EXPECT_TRUE(b);
  EXPECT_FALSE(Reads("1", b));
  EXPECT_FALSE(Reads(R"("true")", b));

  int i = 0;
  EXPECT_TRUE(Reads("-7", i));
  EXPECT_EQ(i, -7);
  // A number written with a fraction is accepted when its value is whole: 3.0 reads as 3, while
  // 3.5 is refused and not rounded.
  EXPECT_TRUE(Reads("3.0", i));
  EXPECT_EQ(i, 3);
  EXPECT_FALSE(Reads("3.5", i));
  // 4294967296 is 2^32, too large for a 32-bit int, and must be refused, not wrapped to 0.
  EXPECT_FALSE(Reads("4294967296", i));
  EXPECT_FALSE(Reads(R"("5")", i));
  EXPECT_FALSE(Reads("null", i));
  EXPECT_EQ(i, 3) << "a refused value leaves the field as it was";

  std::uint8_t small = 0;
  EXPECT_FALSE(Reads("-1", small));
  EXPECT_FALSE(Reads("256", small));

  double d = 0;
  EXPECT_TRUE(Reads("2", d));
  EXPECT_EQ(d, 2.0);
  EXPECT_FALSE(Reads("false", d));

  std::string s = "x";
  EXPECT_TRUE(Reads(R"("hi")", s));
  EXPECT_EQ(s, "hi");
  // Null reads as empty text for a string, although it is refused for an int.
  EXPECT_TRUE(Reads("null", s));
  EXPECT_EQ(s, "");
  EXPECT_FALSE(Reads("12", s));
}

TEST(ConfigJson, ContainersReadWholeOrNotAtAllAndNameTheBadElement) {
  std::vector<int> v{9};
  EXPECT_TRUE(Reads("[1,2,3]", v));
  EXPECT_EQ(v, (std::vector<int>{1, 2, 3}));
  // The first element is valid and the second is not. The vector must keep its earlier {1, 2, 3}
  // and not end up holding just the 1.
  try {
    ConfigJson::Read(OrderedJson::parse(R"([1,"x"])"), "levels", v);
    FAIL();
  } catch (const ConfigTypeError& e) {
    EXPECT_NE(std::string(e.what()).find("levels[1]"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("expected an integer"), std::string::npos) << e.what();
  }
  EXPECT_EQ(v, (std::vector<int>{1, 2, 3}));

  std::map<std::string, double> m;
  EXPECT_TRUE(Reads(R"({"a":1,"b":2.5})", m));
  EXPECT_EQ(m.at("b"), 2.5);
  EXPECT_FALSE(Reads(R"({"a":true})", m));

  // Starts with a value, so that null is seen to clear it.
  std::optional<int> o = 4;
  EXPECT_TRUE(Reads("null", o));
  EXPECT_FALSE(o);
  EXPECT_TRUE(Reads("8", o));
  EXPECT_EQ(o, 8);
}

TEST(ConfigJson, AbsentMemberKeepsTheDefault) {
  int level = 42;
  ConfigJson::ReadMember(OrderedJson::parse(R"({"other":1})"), "level", level);
  EXPECT_EQ(level, 42);
}

}  // namespace
}  // namespace Testing
