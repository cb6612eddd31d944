/*
 * Feeds JSON text to ServicesSettings::Parse() and checks the fields it fills together with the
 * errors it collects. A bad key does not stop the parse: the field keeps its default, a message
 * naming the key is added to `errors`, and the other keys are still read. The result is therefore
 * usable in each of these cases, and a caller learns of a mistake from `errors`.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/ServiceSettings.h"

namespace {

using Tavro::Services::ConversionKind;
using Tavro::Services::ServicesSettings;

TEST(AttributionSettings, TheSectionIsReadAndBadKeysKeepTheirDefaults) {
  const auto s = ServicesSettings::Parse(
      R"({"attribution": {"conversion": "campaign", "media_source": "net", "campaign": "c", "ad_set": "a",
          "conversion_delay": 3}})",
      "services.json");
  EXPECT_TRUE(s.errors.empty());
  EXPECT_EQ(s.attribution.conversion, ConversionKind::Campaign);
  EXPECT_EQ(s.attribution.mediaSource, "net");
  EXPECT_EQ(s.attribution.campaign, "c");
  EXPECT_EQ(s.attribution.adSet, "a");
  EXPECT_EQ(s.attribution.conversionDelay, 3);
  EXPECT_EQ(ServicesSettings::Parse(R"({"attribution": {"conversion": "failure"}})", "f").attribution.conversion,
            ConversionKind::Failure);

  const auto bad = ServicesSettings::Parse(
      R"({"attribution": {"conversion": "paid", "media_source": 5, "campaign": "", "conversion_delay": -1, "x": 1}})",
      "services.json");
  EXPECT_EQ(bad.attribution.conversion, ConversionKind::Organic);
  EXPECT_EQ(bad.attribution.mediaSource, "desktop_network");
  EXPECT_EQ(bad.attribution.campaign, "desktop_campaign");
  EXPECT_EQ(bad.attribution.conversionDelay, 2.0);
  // One error per bad key: an unknown name, a number where text belongs, an empty text, a negative
  // delay and a key that does not exist. Index 0 is the conversion and index 4 the unknown key.
  ASSERT_EQ(bad.errors.size(), 5u);
  EXPECT_NE(bad.errors[0].find("key \"attribution.conversion\": expected one of"), std::string::npos) << bad.errors[0];
  EXPECT_NE(bad.errors[4].find("attribution.x"), std::string::npos) << bad.errors[4];
}

}  // namespace

namespace {

TEST(AnalyticsSettings, TheDependencyStateIsOneOfTheKnownNames) {
  EXPECT_EQ(ServicesSettings::Parse(R"({"analytics": {"dependencies": "missing"}})", "f").analytics.dependencies,
            "missing");
  const auto bad = ServicesSettings::Parse(R"({"analytics": {"dependencies": "broken"}})", "f");
  // The unknown word is not passed on: the field falls back to "available".
  EXPECT_EQ(bad.analytics.dependencies, "available");
  ASSERT_EQ(bad.errors.size(), 1u);
  EXPECT_NE(bad.errors[0].find("analytics.dependencies"), std::string::npos);
}

}  // namespace
