// The predefined kinds' bookkeeping: level replays and counts, funnel order, session totals, ad and
// purchase counters, event parameters and flow steps.
#include <gtest/gtest.h>

#include "sdk/analytics/LogSendService.h"
#include "sdk/analytics/PlayTimeCheckService.h"
#include "sdk/analytics/ZorvinLogs.h"
#include "sdk/config/ZPlayerInfoRepo.h"
#include "sdk/core/Data/ZDataPool.h"
#include "tests/sdk/analytics/AnalyticsTestSupport.h"

namespace Testing {
using namespace Zorvin;
namespace {

using PredefinedLogs = AnalyticsTest;

// Builds and sends one level message. Each call counts as a further play of that level, so the
// order of calls decides the status and counts that come back.
std::shared_ptr<ZLevelLog> PlayLevel(int level, LevelStatus status) {
  auto log = std::make_shared<ZLevelLog>(level, "DIFFICULTY_NORMAL", status, LogSpan(12.9), std::nullopt);
  log->Send();
  return log;
}

// Sends five results for one level. The play count rises with each of them, skips included, while
// the fail count rises only on the two failures. A pass or failure becomes a replay once the level
// has been passed.
TEST_F(PredefinedLogs, LevelStatusesAreCorrectedForReplaysAndPlaysAndFailuresCounted) {
  struct Step {
    LevelStatus sent;
    LevelStatus expected;
    int failCount;
    int playCount;
  };
  // 1. a failure before any pass stays a failure; 2. the first pass; 3-4. replays.
  const Step steps[] = {{LevelStatus::Fail, LevelStatus::Fail, 1, 1},
                        {LevelStatus::Pass, LevelStatus::Pass, 1, 2},
                        {LevelStatus::Fail, LevelStatus::ReplayFail, 2, 3},
                        {LevelStatus::Pass, LevelStatus::ReplayPass, 2, 4},
                        {LevelStatus::Skip, LevelStatus::Skip, 2, 5}};
  // The mark is kept per level and difficulty, so a pass on one difficulty has a key of its own.
  const std::string passKey = "HasPassedLevel_3_Difficulty_DIFFICULTY_NORMAL";
  int index = 0;
  for (const Step& step : steps) {
    // The index is raised here, so in the rest of the body it is 1 for the first step. "index > 1"
    // therefore means from the first pass on.
    SCOPED_TRACE(index++);
    auto log = PlayLevel(3, step.sent);
    EXPECT_EQ(log->status, step.expected);
    EXPECT_EQ(log->failCount, step.failCount);
    EXPECT_EQ(log->playCount, step.playCount);
    // 12.9 seconds are cut to 12, not rounded to 13.
    EXPECT_EQ(log->duration, 12);
    EXPECT_EQ(ZDataPool::Instance().HasKey(passKey), index > 1) << "the pass mark is stored by the first pass only";
    if (index > 1) {
      // The common level is already 3 in the message of the first pass itself; the earlier failure
      // is skipped because nothing had been passed then.
      EXPECT_EQ(log->level, 3);
    }
  }
  EXPECT_EQ(ZPlayerInfoRepo::MaxPassedLevel(), 3);
  // The mark holds the time of the pass in whole seconds, hence the division of the clock's
  // milliseconds by 1000. The clock does not move in this test.
  EXPECT_EQ(ZDataPool::Instance().GetOrDefault<std::int64_t>(passKey, 0), clock.Millis() / 1000);
  const Json map = PlayLevel(3, LevelStatus::Pass)->ToDictionary();
  // A sixth play after a pass, so it is a replay pass, and 2 is the number that status has in the
  // map.
  EXPECT_EQ(map["status$"], 2);
  EXPECT_EQ(map["currentLevel$"], 3);
  EXPECT_FALSE(map.contains("wave"));
  // Five steps and the extra play above, each sent once.
  EXPECT_EQ(LogSendService::Instance().waitingQueue.Count(), 6u);
}

TEST_F(PredefinedLogs, FunnelStepsOutOfOrderOrRepeatedLogErrorsButAreStillBuilt) {
  std::make_shared<ZFunnelLog>("LevelFunnel", "PassLevel1", 0, std::nullopt);
  // The pool key is the funnel name followed by the priority, here "LevelFunnel" and 0.
  const std::string firstJoin = ZDataPool::Instance().cache.Get("LevelFunnel0").value();
  // Thirty hours move the fake clock from 2026-03-10 to 2026-03-11, so a kept first day can be
  // told from today.
  clock.Advance(std::chrono::hours(30));
  auto again = std::make_shared<ZFunnelLog>("LevelFunnel", "PassLevel1", 0, std::nullopt);
  EXPECT_EQ(log.Count("Dwh Log invalid logic : This device already joined the funnel LevelFunnel of the priority 0"),
            1);
  EXPECT_EQ(ZDataPool::Instance().cache.Get("LevelFunnel0").value(), firstJoin) << "the first join time is kept";
  EXPECT_EQ(again->funnelDay, "2026-03-10") << "the day step 0 was first recorded";
  std::make_shared<ZFunnelLog>("LevelFunnel", "PassLevel2", 1, std::nullopt);
  // Checked before ShopFunnel is built, because that one does log this text.
  EXPECT_EQ(log.Count("not created in order"), 0) << "priority 1 after priority 0 is in order";

  // Priority 2 without the steps before it: the error is logged, but the message keeps its
  // priority and can be sent.
  auto skipped = std::make_shared<ZFunnelLog>("ShopFunnel", "Buy", 2, std::nullopt);
  EXPECT_EQ(log.Count("Dwh Log invalid logic : Funnel ShopFunnel not created in order in this device instance"), 1);
  EXPECT_EQ(skipped->priority, 2);
  EXPECT_EQ(skipped->funnelDay, "2026-03-11") << "no step 0 yet: today";
  EXPECT_EQ(skipped->ToDictionary()["funnelName$"], "ShopFunnel");
}

TEST_F(PredefinedLogs, SessionTotalsAddUpPerMode) {
  ZDataPool::Instance().Save<std::int64_t>("Session_Total_USER_TOTAL_TIME", 300);
  auto session = std::make_shared<ZSessionLog>("USER_TOTAL_TIME", LogSpan(90.7), std::nullopt);
  EXPECT_EQ(session->sessionTime, 90);
  // The stored 300 seconds plus this session's 90; the fraction of 90.7 is cut before adding.
  EXPECT_EQ(session->modeTotalTime, 390);
  EXPECT_EQ(ZDataPool::Instance().GetOrDefault<std::int64_t>("Session_Total_USER_TOTAL_TIME", 0), 390);
  // Another mode has its own total, which starts from nothing.
  EXPECT_EQ(std::make_shared<ZSessionLog>("OTHER", LogSpan(5), std::nullopt)->modeTotalTime, 5);
}

TEST_F(PredefinedLogs, AdCountsIncludeThisAdOnlyInTheTotalAndTypeCount) {
  // One interstitial is on record before the message is built, so "before" and "including this ad"
  // give different numbers below: 1 and 2.
  ZPlayerInfoRepo::Ad::IncrementAdCount(AdType::Interstitial);
  auto inter = std::make_shared<ZAdLog>(AdType::Interstitial, "level_end", 4, 0.5);
  EXPECT_EQ(inter->typeCount, 2);
  EXPECT_EQ(inter->interAdCount, 1);
  EXPECT_EQ(inter->adCount, 2);
  // The ad's own revenue is part of the total the message carries, and the same total is stored.
  EXPECT_EQ(inter->adLtv, 0.5);
  EXPECT_EQ(ZPlayerInfoRepo::Ad::AdLtv(), 0.5);
  auto banner = std::make_shared<ZAdLog>(AdType::Banner, "menu", std::nullopt);
  EXPECT_EQ(banner->adCount, 2) << "a banner leaves the total as read";
  // The type count is kept per ad type, so this is the first banner despite the two interstitials.
  EXPECT_EQ(banner->typeCount, 1);
  const Json map = banner->ToDictionary();
  EXPECT_EQ(map["type$"], 0);
  EXPECT_FALSE(map.contains("currentLevel"));
}

TEST_F(PredefinedLogs, PurchasesUpdateTotalsAndTheFirstPurchaseFacts) {
  // Set before the first purchase, which records it as the level of the first purchase.
  ZPlayerInfoRepo::SetMaxPassedLevel(7);
  // The empty currency code is replaced by USD with a log line, and the purchase still counts.
  auto first = std::make_shared<ZInAppLog>("coins_1", 1.99, "", "shop", "t1", std::nullopt, std::nullopt, std::nullopt);
  EXPECT_EQ(log.Count("Null or empty currency code of InAppLog, considering it as USD"), 1);
  EXPECT_EQ(first->isoCurrencyCode, "USD");
  EXPECT_EQ(first->inAppCount, 1);
  EXPECT_DOUBLE_EQ(first->inAppLtv, 1.99);
  auto second = std::make_shared<ZInAppLog>("coins_2", 4.99, "USD", "shop", "t2", "tok", 3, "card");
  EXPECT_EQ(second->inAppCount, 2);
  EXPECT_DOUBLE_EQ(second->inAppLtv, 1.99 + 4.99);
  // The largest single purchase, not the sum.
  EXPECT_DOUBLE_EQ(second->maxInApp, 4.99);
  const Json map = second->ToDictionary();
  // Still 7 from the first purchase, although the second was made with level 3.
  EXPECT_EQ(map["firstIapLevel"], 7);
  EXPECT_EQ(map["firstIapDay"], "2026-03-10");
  EXPECT_EQ(map["purchaseToken"], "tok");
  EXPECT_FALSE(first->ToDictionary().contains("purchaseToken"));
}

TEST_F(PredefinedLogs, MoneyIsWrittenAsTheDecimalOfTwoPlacesItIs) {
  std::shared_ptr<ZInAppLog> last;
  // Three purchases of 0.99, of which the last message carries the sum of all: 2.97.
  for (const char* id : {"t1", "t2", "t3"})
    last = std::make_shared<ZInAppLog>("coins_1", 0.99, "USD", "shop", id, std::nullopt, std::nullopt, std::nullopt);
  const std::string text = last->ToDictionary().dump();
  // The comma in the searched text marks the end of the number, so a binary rounding tail such as
  // 2.9700000000000002 would not match.
  EXPECT_NE(text.find("\"inAppLtv\":2.97,"), std::string::npos) << text;
  EXPECT_NE(text.find("\"maxInApp\":0.99,"), std::string::npos) << text;
  EXPECT_EQ(ZPlayerInfoRepo::InApp::InAppLtv().total, 2.97) << "the stored total stays in whole cents";
  auto whole =
      std::make_shared<ZInAppLog>("coins_2", 0.03, "USD", "shop", "t4", std::nullopt, std::nullopt, std::nullopt);
  // 2.97 and 0.03 make exactly 3, which has to be written as "3.0" so the value stays a decimal
  // number.
  EXPECT_NE(whole->ToDictionary().dump().find("\"inAppLtv\":3.0,"), std::string::npos)
      << "a whole sum keeps its fraction";
}

TEST_F(PredefinedLogs, EventParametersAreAJsonTextOrNull) {
  // An empty object counts as no parameters and gives no text, rather than "{}".
  EXPECT_FALSE(std::make_shared<ZEventLog>("skin", Json::object(), std::nullopt)->paramsStr.has_value());
  Json params = Json::object();
  params["skinName"] = "Blue";
  params["skinId"] = 4;
  auto event = std::make_shared<ZEventLog>("skin", params, std::nullopt);
  // The text keeps the order in which the parameters were added; sorted keys would put "skinId"
  // first.
  EXPECT_EQ(event->paramsStr, R"({"skinName":"Blue","skinId":4})");
  EXPECT_TRUE(std::make_shared<ZEventLog>("x", nullptr, std::nullopt)->ToDictionary()["paramsStr"].is_null());
}

TEST_F(PredefinedLogs, FlowStepsMeasureTimeFromTheSessionStartThenFromTheLastStep) {
  // Sets the session start from which the first step is measured, so it has to come before the
  // clock advances.
  PlayTimeCheckService::Init();
  clock.Advance(std::chrono::seconds(8));
  auto first = std::make_shared<ZFlowLog>("Menu", std::nullopt);
  EXPECT_EQ(first->aFrom, "GameStart");
  EXPECT_EQ(first->aTo, "Menu");
  // No earlier step exists, as SetUp leaves the last action time at -1, so the eight seconds count
  // from the session start.
  EXPECT_EQ(first->aTime, 8);
  clock.Advance(std::chrono::seconds(5));
  auto second = std::make_shared<ZFlowLog>("PlayLevel", std::nullopt);
  EXPECT_EQ(second->aFrom, "Menu");
  // Counted from the "Menu" step; from the session start it would be 13.
  EXPECT_EQ(second->aTime, 5);
  // This is the flow log's own member, which holds the flow session's id, not the common field it
  // hides.
  EXPECT_EQ(second->sessionUid, ZFlowLog::SessionGuid());
}

}  // namespace
}  // namespace Testing
