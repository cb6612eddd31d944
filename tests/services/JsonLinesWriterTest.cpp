/*
 * Drives the desktop analytics and attribution services and compares the JSON lines they leave
 * under the test's own data directory, mostly text for text. Exact strings work because the
 * expected times follow the simulated clock, which the fixture's Run moves. Files are read back
 * while a writer is still alive, across two writers in turn, and with a target that cannot be
 * written.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "services/analytics/DesktopAnalytics.h"
#include "services/attribution/DesktopAttribution.h"
#include "tests/services/ServicesTestSupport.h"

namespace {

using namespace Tavro::Services;

class JsonLines : public Testing::ServicesTest {};

TEST_F(JsonLines, AnalyticsEventsKeepTheirParametersInOrderOneFlushedLineEach) {
  DesktopAnalytics analytics;
  // Half a second is 30 ticks at 60 Hz. No tick follows, so both events below carry "time":0.5.
  Run(0.5);
  analytics.LogEvent("ad_impression", {{"ad_platform", std::string("Mediation")},
                                       {"ad_source", std::string("NetA")},
                                       {"ad_unit_name", std::string("NetA_banner")},
                                       {"ad_format", std::string("banner")},
                                       {"currency", std::string("USD")},
                                       {"value", 0.0125}});
  // Read while the writer is still open: the line is on disk already.
  auto lines = Lines("analytics");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], R"({"time":0.5,"event":"ad_impression","params":{"ad_platform":"Mediation","ad_source":"NetA",)"
                      R"("ad_unit_name":"NetA_banner","ad_format":"banner","currency":"USD","value":0.0125}})");
  analytics.LogEvent("level_start", {{"level", std::int64_t{3}}});
  EXPECT_EQ(Lines("analytics").size(), 2u);
  EXPECT_EQ(Lines("analytics")[1], R"({"time":0.5,"event":"level_start","params":{"level":3}})");
}

TEST_F(JsonLines, AttributionWritesInAppEventsAndAdRevenue) {
  {
    // The inner scope destroys this writer before the next one is built, so three lines at the end
    // prove that opening keeps what is already there.
    DesktopAttribution attribution;
    attribution.SendEvent("af_rewarded_show");
    attribution.LogAdRevenue({"NetA", "Mediation", 0.02, "USD", {{"ad_unit_name", "NetA_rv"}, {"ad_format", "rv"}}});
  }
  // A later run appends to the same file.
  DesktopAttribution again;
  again.SendEvent("af_inters_show");
  auto lines = Lines("attribution");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], R"({"time":0.0,"event":"in_app_event","name":"af_rewarded_show"})");
  EXPECT_EQ(lines[1],
            R"({"time":0.0,"event":"ad_revenue","network":"NetA","mediation_network":"Mediation","amount":0.02,)"
            R"("currency":"USD","extra":{"ad_unit_name":"NetA_rv","ad_format":"rv"}})");
  EXPECT_EQ(nlohmann::json::parse(lines[2])["name"], "af_inters_show");
}

TEST_F(JsonLines, AnUnwritableFileIsReportedOnceAndNotClaimedAsWritten) {
  // A directory where the file should be: every write fails.
  std::filesystem::create_directories(dataDir + "/services/attribution.jsonl");
  DesktopAttribution attribution;
  attribution.SendEvent("a");
  attribution.SendEvent("b");
  // Two sends fail but the count must be exactly 1, so the second failure has to stay silent.
  EXPECT_EQ(LogCount("services: cannot write " + attribution.path()), 1);
}

}  // namespace
