/*
 * Checks how the services' settings are read, first from JSON text through Parse and then from
 * disk through Load. Parse never needs a file here: the name passed to it just labels the
 * messages. Two grades of failure are kept apart: a bad key costs that key alone, while an
 * unreadable text costs the whole file and gives every default. The last test adds the choice of
 * file, where the environment variable goes before the data directory.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "services/ServiceSettings.h"
#include "tests/services/ServicesTestSupport.h"

namespace {

using Tavro::Services::RewardOrder;
using Tavro::Services::ServicesSettings;

TEST(ServiceSettings, EveryKeyIsReadIntoItsSetting) {
  auto s = ServicesSettings::Parse(R"({
    "ads": {"seed": 42, "reward_order": "after_close", "retry_delay": 2, "revenue_missing_rate": 0.5,
            "networks": ["N1"],
            "banner": {"fill_rate": 0.2, "failure_rate": 0.1, "load_delay": 3, "revenue": [0.1, 0.2]},
            "interstitial": {"video_length": 7, "close_after": 4},
            "rewarded": {"fill_rate": 0, "load_delay": 0.5, "video_length": 9}},
    "consent": {"required": false, "update_fails": true, "update_delay": 1.5}})",
                                   "services.json");
  // The streamed front() is evaluated only when the expectation fails, so it is not called on an
  // empty list.
  EXPECT_TRUE(s.errors.empty()) << s.errors.front();
  EXPECT_EQ(s.ads.seed, 42u);
  EXPECT_EQ(s.ads.rewardOrder, RewardOrder::AfterClose);
  EXPECT_EQ(s.ads.retryDelay, 2);
  EXPECT_EQ(s.ads.revenueMissingRate, 0.5);
  EXPECT_EQ(s.ads.networks, std::vector<std::string>{"N1"});
  EXPECT_EQ(s.ads.banner.fillRate, 0.2);
  EXPECT_EQ(s.ads.banner.failureRate, 0.1);
  EXPECT_EQ(s.ads.banner.loadDelay, 3);
  // The two-element array is split in order: [0.1, 0.2] gives a minimum of 0.1 and a maximum of
  // 0.2.
  EXPECT_EQ(s.ads.banner.revenueMin, 0.1);
  EXPECT_EQ(s.ads.banner.revenueMax, 0.2);
  EXPECT_EQ(s.ads.interstitial.videoLength, 7);
  EXPECT_EQ(s.ads.interstitial.closeAfter, 4);
  EXPECT_EQ(s.ads.interstitial.loadDelay, 1.0);  // untouched keys keep their defaults
  // Zero is a valid rate, the lower end of the 0 to 1 range, and must not be taken for a missing
  // value.
  EXPECT_EQ(s.ads.rewarded.fillRate, 0);
  EXPECT_EQ(s.ads.rewarded.videoLength, 9);
  EXPECT_FALSE(s.consent.required);
  EXPECT_TRUE(s.consent.updateFails);
  EXPECT_EQ(s.consent.updateDelay, 1.5);
}

// The ad mediation tests lean on these numbers: with default settings they run 1 second for a load
// and 5 seconds for a whole rewarded video. Changing a default here means changing their timings
// too.
TEST(ServiceSettings, DefaultsAreWhatAPlayerMeets) {
  ServicesSettings s;
  EXPECT_EQ(s.ads.rewarded.loadDelay, 1.0);
  EXPECT_EQ(s.ads.interstitial.loadDelay, 1.0);
  EXPECT_EQ(s.ads.rewarded.videoLength, 5.0);
  EXPECT_EQ(s.ads.rewarded.fillRate, 1.0);
  EXPECT_EQ(s.ads.rewarded.failureRate, 0.0);
  EXPECT_EQ(s.ads.rewardOrder, RewardOrder::BeforeClose);
  EXPECT_TRUE(s.consent.required);
}

// A bad key is named with what was expected; it keeps its default and the other keys still apply.
TEST(ServiceSettings, ABadKeyIsReportedAndKeepsItsDefault) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Each text pairs one bad key with a good update_delay of 2. In the first, 1.5 lies outside 0 to
  // 1, so the fill rate stays at 1 while the delay still becomes 2. A message is searched for as a
  // fragment, so it may stop after the part that matters.
  const Case cases[] = {
      {R"({"ads": {"rewarded": {"fill_rate": 1.5}}, "consent": {"update_delay": 2}})",
       R"(services.json: key "ads.rewarded.fill_rate": expected a number from 0 to 1, got 1.5; using the default 1)"},
      {R"({"ads": {"rewarded": {"fill_rate": "high"}}, "consent": {"update_delay": 2}})",
       R"(key "ads.rewarded.fill_rate": expected a number from 0 to 1, got "high")"},
      {R"({"ads": {"reward_order": "later"}, "consent": {"update_delay": 2}})",
       R"(key "ads.reward_order": expected "before_close" or "after_close", got "later")"},
      {R"({"ads": {"seed": -3}, "consent": {"update_delay": 2}})", R"(key "ads.seed": expected a whole number)"},
      {R"({"ads": {"networks": []}, "consent": {"update_delay": 2}})", R"(key "ads.networks": expected a non-empty)"},
      {R"({"ads": {"banner": {"revenue": [2, 1]}}, "consent": {"update_delay": 2}})",
       R"(key "ads.banner.revenue": expected [min, max])"},
      {R"({"ads": {"interstitial": {"video_length": 0}}, "consent": {"update_delay": 2}})",
       R"(key "ads.interstitial.video_length": expected a number from 0.1)"},
      {R"({"ads": {"rewarded": {"fill_rat": 0}}, "consent": {"update_delay": 2}})",
       R"(key "ads.rewarded.fill_rat" is not known (expected one of fill_rate, failure_rate)"},
      {R"({"ads": {"banner": 3}, "consent": {"update_delay": 2}})", R"(key "ads.banner": expected an object, got 3)"},
      {R"({"ads": {}, "consent": {"required": "yes", "update_delay": 2}})",
       R"(key "consent.required": expected true or false, got "yes"; using the default true)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto s = ServicesSettings::Parse(c.text, "services.json");
    // An ASSERT, because errors[0] is read next and would be out of bounds on an empty list.
    ASSERT_EQ(s.errors.size(), 1u);
    EXPECT_NE(s.errors[0].find(c.message), std::string::npos) << s.errors[0];
    const ServicesSettings defaults;
    EXPECT_EQ(s.ads.rewarded.fillRate, defaults.ads.rewarded.fillRate);
    EXPECT_EQ(s.ads.seed, defaults.ads.seed);
    EXPECT_EQ(s.ads.networks, defaults.ads.networks);
    EXPECT_EQ(s.ads.banner.revenueMax, defaults.ads.banner.revenueMax);
    EXPECT_TRUE(s.consent.required);
    // The good key must survive wherever the bad one stands, even in the same section as in the
    // last case.
    EXPECT_EQ(s.consent.updateDelay, 2);
  }
}

TEST(ServiceSettings, AnUnreadableFileGivesEveryDefault) {
  // Balanced brackets keep the text well formed, so depth is its sole fault: 20 arrays inside two
  // objects make 22 levels against a limit of 8.
  const std::string deep = std::string(20, '[') + std::string(20, ']');
  struct Case {
    std::string text;
    const char* message;
  };
  // The cases are a syntax error, a root that is not an object, too much nesting, and a text one
  // byte over the size limit.
  const Case cases[] = {
      {R"({"ads": {"seed": 3,})", "services.json: not a readable settings file ("},
      {"[1, 2]", "services.json: expected a JSON object of sections"},
      {R"({"ads": {"seed": 3, "x": )" + deep + "}}", "nested deeper than 8 levels"},
      {std::string(ServicesSettings::kMaxBytes + 1, ' '), "larger than 65536 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    auto s = ServicesSettings::Parse(c.text, "services.json");
    ASSERT_EQ(s.errors.size(), 1u);
    EXPECT_NE(s.errors[0].find(c.message), std::string::npos) << s.errors[0];
    EXPECT_NE(s.errors[0].find("using every default"), std::string::npos);
    // Two of the texts say seed 3, so a 1 here shows that nothing is kept from a text that fails
    // as a whole.
    EXPECT_EQ(s.ads.seed, 1u);
  }
}

// Load touches the disk, the environment and the log, so this test needs the fixture; its SetUp
// also clears the environment variable that step 1 relies on being unset.
class ServiceSettingsFiles : public Testing::ServicesTest {};

TEST_F(ServiceSettingsFiles, TheDataDirectoryFileIsReadAndTheEnvironmentNamesAnother) {
  // 1. No file: defaults, nothing reported.
  auto none = ServicesSettings::Load();
  EXPECT_TRUE(none.errors.empty());
  EXPECT_TRUE(none.file.empty());
  // 2. <data-dir>/services.json; a bad key is logged as an error with the file's path.
  std::ofstream(dataDir + "/services.json") << R"({"ads": {"seed": 7, "retry_delay": "soon"}})";
  auto fromDir = ServicesSettings::Load();
  // The seed is applied although retry_delay in the same object is a string.
  EXPECT_EQ(fromDir.ads.seed, 7u);
  EXPECT_EQ(LogCount(dataDir + "/services.json: key \"ads.retry_delay\": expected a number"), 1);
  // 3. The environment's file wins; a missing one is an error and gives the defaults.
  std::ofstream(dataDir + "/other.json") << R"({"ads": {"seed": 9}})";
  ::setenv(ServicesSettings::kEnvironmentVariable, (dataDir + "/other.json").c_str(), 1);
  // The data directory's file with seed 7 is still on disk, so 9 proves the precedence.
  EXPECT_EQ(ServicesSettings::Load().ads.seed, 9u);
  ::setenv(ServicesSettings::kEnvironmentVariable, (dataDir + "/missing.json").c_str(), 1);
  auto missing = ServicesSettings::Load();
  // A missing named file gives seed 1, not 7: there is no falling back to the data directory's
  // file.
  EXPECT_EQ(missing.ads.seed, 1u);
  EXPECT_EQ(LogCount("missing.json: cannot be opened; using every default"), 1);
  ::unsetenv(ServicesSettings::kEnvironmentVariable);
}

}  // namespace
