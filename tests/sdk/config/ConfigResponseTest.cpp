// The gateway answer: A/B split, JSON form and the shape checks that protect the stored config.
#include <gtest/gtest.h>

#include "sdk/config/ConfigResponse.h"

namespace Testing {
using namespace Zorvin;
namespace {

// "b" is listed as a test field but has no config value, so it appears as null in the testing map;
// "c" is not listed and goes to the other map.
TEST(ConfigResponse, AbFieldsSplitConfigsIntoTestingAndNonTestingMaps) {
  ConfigResponse r = ConfigResponse::Parse(
      R"({"runningAbTesting":"t1","abTestingFields":["a","b"],"campaignMeta":{"x":true},"configs":{"a":1,"c":2}})");
  EXPECT_EQ(r.TestingConfigs().dump(), R"({"a":1,"b":null})");
  EXPECT_EQ(r.NonTestConfigs().dump(), R"({"c":2})");
  EXPECT_EQ(r.runningAbTesting, "t1");
  EXPECT_TRUE(r.CampaignMeta().at("x"));
}

// The fields are listed as z, m but the configs hold m before z. The testing map must give z
// first, and the other map keeps q before b as in the configs.
TEST(ConfigResponse, TestingMapFollowsFieldOrderAndNonTestingMapFollowsConfigOrder) {
  ConfigResponse r = ConfigResponse::Parse(R"({"abTestingFields":["z","m"],"configs":{"q":1,"m":2,"b":3,"z":4}})");
  EXPECT_EQ(r.TestingConfigs().dump(), R"({"z":4,"m":2})");
  EXPECT_EQ(r.NonTestConfigs().dump(), R"({"q":1,"b":3})");
}

TEST(ConfigResponse, NullMembersReadAsEmptyAndAreStoredEmpty) {
  ConfigResponse r = ConfigResponse::Parse(R"({"runningAbTesting":null,"abTestingFields":null,"configs":null})");
  EXPECT_FALSE(r.runningAbTesting);
  EXPECT_TRUE(r.TestingConfigs().empty());
  EXPECT_TRUE(r.NonTestConfigs().empty());
  EXPECT_TRUE(r.AbTestingFields().empty());
  EXPECT_TRUE(r.CampaignMeta().empty());
  EXPECT_TRUE(r.Configs().is_object());
  // The null or absent lists and maps are written as [] and {}, while runningAbTesting stays null.
  EXPECT_EQ(r.ToJson().dump(), R"({"runningAbTesting":null,"abTestingFields":[],"campaignMeta":{},"configs":{}})");
}

// "k" comes before "j" in campaignMeta, so sorting the members would change the text and fail the
// comparison.
TEST(ConfigResponse, JsonFormRoundTripsWithMembersInOrder) {
  const char* text =
      R"({"runningAbTesting":"t","abTestingFields":["a"],"campaignMeta":{"k":false,"j":true},"configs":{"a":[1,{"x":"y"}],"b":1.5}})";
  ConfigResponse r = ConfigResponse::Parse(text);
  EXPECT_EQ(r.ToJson().dump(), text);
  EXPECT_EQ(ConfigResponse::FromJson(r.ToJson()), r);
  // A default-constructed response writes null for all four members, unlike a parsed one, whose
  // empty members are written as [] or {}.
  EXPECT_EQ(ConfigResponse{}.ToJson().dump(),
            R"({"runningAbTesting":null,"abTestingFields":null,"campaignMeta":null,"configs":null})");
}

TEST(ConfigResponse, BadAnswersAreRefusedWithTheMemberNamed) {
  struct Case {
    const char* body;
    const char* mentions;
  };
  // 9e308 is beyond the largest double, about 1.8e308, so the parser refuses it and it is reported
  // as "not JSON". Where a single element is wrong, the message must give its path, such as
  // abTestingFields[1] or campaignMeta.x.
  const Case cases[] = {
      {"<html>502 Bad Gateway</html>", "not JSON"},
      {"", "not JSON"},
      {R"({"configs":{"speed":9e308}})", "not JSON"},
      {"[1,2]", "expected an object"},
      {R"({"runningAbTesting":5})", "runningAbTesting"},
      {R"({"abTestingFields":"a"})", "abTestingFields"},
      {R"({"abTestingFields":["a",3]})", "abTestingFields[1]"},
      {R"({"campaignMeta":{"x":"yes"}})", "campaignMeta.x"},
      {R"({"campaignMeta":[]})", "campaignMeta"},
      {R"({"configs":[1]})", "configs"},
      {R"({"configs":"a=1"})", "configs"},
  };
  // An answer nested 60,000 levels deep (120 KB, under the size cap) is refused, not walked.
  const std::string deep = R"({"configs":{"a":)" + std::string(60'000, '[') + std::string(60'000, ']') + "}}";
  try {
    ConfigResponse::Parse(deep);
    // ADD_FAILURE records the failure and carries on, so the table of cases below still runs.
    ADD_FAILURE() << "a deeply nested answer was accepted";
  } catch (const ConfigTypeError& e) {
    EXPECT_NE(std::string(e.what()).find("nested deeper than"), std::string::npos) << e.what();
  }
  for (const auto& c : cases) {
    try {
      ConfigResponse::Parse(c.body);
      ADD_FAILURE() << "accepted: " << c.body;
    } catch (const ConfigTypeError& e) {
      // Checks only for a part of the message, so its other wording can change as long as the
      // member or the reason is still named.
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << c.body << " -> " << e.what();
    }
  }
}

}  // namespace
}  // namespace Testing
