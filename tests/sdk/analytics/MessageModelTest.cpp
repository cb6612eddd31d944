// The message model: field keys and their order, the common entries, null rules, the per-kind
// counter, parameter logging and the numeric check.
#include <gtest/gtest.h>

#include "sdk/analytics/ZorvinAttribution.h"
#include "sdk/analytics/ZorvinLogs.h"
#include "sdk/config/ZPlayerInfoRepo.h"
#include "sdk/core/Data/ZDataPool.h"
#include "tests/sdk/analytics/AnalyticsTestSupport.h"

namespace Testing {
using namespace Zorvin;
namespace {

using MessageModel = AnalyticsTest;

// Returns the keys in iteration order. The tests compare whole lists, so they rely on Json keeping
// the order of insertion rather than sorting.
std::vector<std::string> Keys(const Json& map) {
  std::vector<std::string> keys;
  for (auto it = map.begin(); it != map.end(); ++it) keys.push_back(it.key());
  return keys;
}

// Pins the full key list of a message in a fresh state. The kind's own fields run up to
// "priority", the common fields up to "apiId", and the entries added while building the map start
// at "accountId$$". The suffixes are part of the keys. The message is built without a level, so
// "currentLevel" is left out.
TEST_F(MessageModel, KindFieldsComeFirstThenCommonFieldsThenSendTimeEntriesInOrder) {
  auto msg = std::make_shared<ZPropertyLog>("Skin", "blue", 0, std::nullopt);
  const Json map = msg->ToDictionary();
  const std::vector<std::string> expected = {"pName$",
                                             "pValue$",
                                             "priority",
                                             "appVersion$",
                                             "abTestingValue$",
                                             "retentionDay$",
                                             "level$",
                                             "sessionId",
                                             "sessionUid",
                                             "inAppCount",
                                             "adCount",
                                             "interAdCount",
                                             "rewardAdCount",
                                             "uuid",
                                             "inAppLtv",
                                             "maxInApp",
                                             "ltvIsoCurrencyCode",
                                             "sessionsSum",
                                             "activeDays",
                                             "apiId",
                                             "accountId$$",
                                             "installVersion$",
                                             "installDay$",
                                             "deviceId",
                                             "deviceOs",
                                             "deviceName",
                                             "deviceModel",
                                             "screenWidth",
                                             "screenHeight",
                                             "screenDpi",
                                             "deviceGpu",
                                             "deviceCpu",
                                             "language",
                                             "appsflyerIsFirstLaunch",
                                             "appsflyerIsRetargeting"};
  EXPECT_EQ(Keys(map), expected);
  // No running A/B test, no ad revenue, no advertising id, no purchase, no attribution texts: those
  // keys are left out.
  for (const char* absent : {"abTestingVariable$", "adLtv", "advertisingId", "firstIapDay", "firstIapLevel",
                             "currentLevel", "appsflyerId", "appsflyerAdgroup"})
    EXPECT_FALSE(map.contains(absent)) << absent;
  EXPECT_TRUE(map["inAppLtv"].is_number_float());
  // The dump shows that a zero amount keeps its fraction; "0" would turn the value into an integer
  // for whoever reads the text.
  EXPECT_EQ(map["inAppLtv"].dump(), "0.0");
  EXPECT_TRUE(map["appsflyerIsFirstLaunch"].is_boolean());
  // The usual text form of a UUID: 32 hexadecimal digits and four hyphens.
  EXPECT_EQ(map["uuid"].get<std::string>().size(), 36u);
  // The day comes from the fixture's fake clock, not from the real date.
  EXPECT_EQ(map["installDay$"], "2026-03-10");
}

TEST_F(MessageModel, EveryKindsStoredFormKeepsItsMemberNamesAndReadsBackToTheSameMessage) {
  // The stored form of unsent messages is read by later runs: its member names and order are fixed.
  const std::vector<std::string> common = {
      "appVersion",    "abTestingValue", "abTestingVariable", "retentionDay", "level",
      "sessionId",     "sessionUid",     "inAppCount",        "adCount",      "interAdCount",
      "rewardAdCount", "uuid",           "inAppLtv",          "maxInApp",     "ltvIsoCurrencyCode",
      "adLtv",         "sessionsSum",    "activeDays",        "apiId",        "clientCreateDate"};
  // Each case pairs a message with its own member names in stored order; the common names are
  // appended in the loop. Stored names mostly lack the key suffixes of the map, so "pName" is
  // stored where the map has "pName$", but the flow log stores "aFrom$" and "aTo$" with them.
  const struct {
    std::shared_ptr<PlainLog> message;
    std::vector<std::string> own;
  } cases[] = {
      {std::make_shared<ZAdLog>(AdType::Reward, "shop", 3, 0.25), {"type", "adWhere", "typeCount", "currentLevel"}},
      {std::make_shared<ZEventLog>("tap", Json{{"x", 1}}, std::nullopt), {"eventName", "paramsStr", "currentLevel"}},
      {std::make_shared<ZFunnelLog>("tutorial", "start", 0, 1),
       {"funnelName", "funnelDay", "priority", "action", "currentLevel"}},
      {std::make_shared<ZFlowLog>("Menu", 2), {"aFrom$", "aTo$", "aTime", "flowSessionUid", "currentLevel"}},
      {std::make_shared<ZInAppLog>("gems", 1.99, "EUR", "shop", "t-1", std::nullopt, 4, "card"),
       {"productId", "where", "isoCurrencyCode", "transactionId", "localizedPrice", "purchaseToken", "currentLevel",
        "purchaseMethod"}},
      {std::make_shared<ZLevelLog>(2, "DIFFICULTY_NORMAL", LevelStatus::Pass, LogSpan(30), 5),
       {"currentLevel", "difficulty", "status", "duration", "failCount", "playCount", "wave"}},
      {std::make_shared<ZPropertyLog>("Skin", "blue", 1, std::nullopt),
       {"pName", "pValue", "priority", "currentLevel"}},
      {std::make_shared<ZResourceLog>(FlowType::Sink, "coin", "gold", "door", 7, 1),
       {"flowType", "itemType", "currency", "itemId", "amount", "currentLevel"}},
      {std::make_shared<ZRetentionLog>(
           std::chrono::year_month_day{std::chrono::year(2026), std::chrono::March, std::chrono::day(10)}),
       {"localDate"}},
      {std::make_shared<ZSessionLog>("Play", LogSpan(12.5), 1),
       {"gameMode", "sessionTime", "modeTotalTime", "currentLevel"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message->Event());
    std::vector<std::string> expected = c.own;
    expected.insert(expected.end(), common.begin(), common.end());
    // The stored form holds more than the map: "abTestingVariable" and "adLtv" are present here
    // even without a value, and "clientCreateDate" is stored although the map of a property log
    // has no such key.
    EXPECT_EQ(Keys(c.message->ToStored()), expected);

    // Stored and read back (as the next run does): the same map and the same stored form.
    const Json stored = Json(std::shared_ptr<IDataLog>(c.message));
    // Reads through the IDataLog pointer without naming a kind, so the stored value itself must
    // lead back to the right class. A new kind needs a case here to be covered.
    auto read = JsonUtil::FromJsonValue<std::shared_ptr<IDataLog>>(stored);
    // Stops the test before the pointer is used below.
    ASSERT_NE(read, nullptr);
    // Comparing dumps also checks key order and number format, and shows that reading back does
    // not draw a new uuid or apiId.
    EXPECT_EQ(read->ToDictionary().dump(), c.message->ToDictionary().dump());
    // A message that stays unsent may be stored again by a later run, so a second round must not
    // change its form.
    EXPECT_EQ(Json(read).dump(), stored.dump());
  }
}

TEST_F(MessageModel, StoredAbTestValuesAndAdRevenueAppearInEveryMessage) {
  // Both values are set before the messages are built, because a message takes its common fields
  // on construction.
  StoreAbConfig();
  ZPlayerInfoRepo::Ad::SetAdLtv(0.25);
  for (const auto& map : {std::make_shared<ZPropertyLog>("Skin", "red", 0, 1)->ToDictionary(),
                          std::make_shared<ZRetentionLog>(std::chrono::year(2026) / 3 / 10)->ToDictionary(),
                          std::make_shared<ZFlowLog>("Menu", std::nullopt)->ToDictionary()}) {
    EXPECT_EQ(map["abTestingVariable$"], "ab_test_1");
    // The text joins a field listed in abTestingFields with its config value, here
    // "difficultyRamp" and 3. The other config entry saved by StoreAbConfig is not listed and does
    // not appear.
    EXPECT_EQ(map["abTestingValue$"], "difficultyRamp:3");
    // 0.25 has an exact binary form, so plain equality is enough.
    EXPECT_EQ(map["adLtv"], 0.25);
  }
}

TEST_F(MessageModel, AFieldKeyIsNeverReplacedByACommonEntryOfTheSameName) {
  // The flow log's own "sessionUid" is overwritten by the common field (a field, read later), but a
  // common send-time entry such as "deviceId" is only added when absent.
  Json map = Json::object();
  map["deviceId"] = "from-a-field";
  // The key exists already, so the second value is dropped.
  MessageDecorator::PutIfAbsent(map, "deviceId", std::string("common"));
  // An empty optional adds no key at all, rather than a key with null.
  MessageDecorator::PutIfAbsentAndNotNull(map, "other", std::optional<std::string>());
  EXPECT_EQ(map["deviceId"], "from-a-field");
  EXPECT_FALSE(map.contains("other"));
  // One sign marks a sort key and two mark a distribution key, so the same name gives different
  // map keys depending on the helper.
  EXPECT_EQ(MessageDecorator::AsSortKey("level"), "level$");
  EXPECT_EQ(MessageDecorator::AsDistKey("accountId"), "accountId$$");

  auto flow = std::make_shared<ZFlowLog>("Menu", std::nullopt);
  const Json flowMap = flow->ToDictionary();
  // ZFlowLog has a member of the same name that hides the common one, so the base class must be
  // named to reach the value that ends up in the map.
  EXPECT_EQ(flowMap["sessionUid"], flow->BaseZorvinLog::sessionUid);
  // The flow's own session id is written first and then replaced, so it does not reach the map
  // under this key.
  EXPECT_NE(flowMap["sessionUid"], ZFlowLog::SessionGuid());
  EXPECT_TRUE(flowMap["currentLevel"].is_null()) << "the flow log sends a null level";
}

TEST_F(MessageModel, ApiIdCountsPerEventNameFromZeroAndSurvivesARestart) {
  // Building a message is enough to use up an id; nothing is sent in this test.
  EXPECT_EQ(std::make_shared<ZFunnelLog>("F", "a", 0, std::nullopt)->apiId, 0);
  EXPECT_EQ(std::make_shared<ZFunnelLog>("F", "b", 1, std::nullopt)->apiId, 1);
  // The filtered funnel shares the event name and so the counter.
  EXPECT_EQ(std::make_shared<ZFilteredFunnelLog>()->apiId, 2);
  // A different event name has its own counter, which starts at 0 although the funnel is already
  // at 2.
  EXPECT_EQ(std::make_shared<ZPropertyLog>("p", "v", 0, std::nullopt)->apiId, 0);
  // Clears the in-memory repositories but keeps the pool, where the counters live, so the funnel
  // goes on with 3 after 0, 1 and 2.
  SimulateRestart();
  EXPECT_EQ(std::make_shared<ZFunnelLog>("F", "c", 2, std::nullopt)->apiId, 3);
  // The pool holds the id given last, not the next one to give.
  EXPECT_EQ(ZDataPool::Instance().GetOrDefault<int>("z_sdk_funnel_dataapp_id", -1), 3);
}

TEST_F(MessageModel, LogParamsWritesTheClassNameAndParameters) {
  // The object is thrown away at once: the log line is written by the constructor. The missing
  // level shows as "null".
  std::make_shared<ZPropertyLog>("Skin", "blue", 2, std::nullopt);
  EXPECT_EQ(log.Count("ZPropertyLog : [ Skin | blue | 2 | null ]"), 1) << log.All();
  ZPropertyLog empty;
  empty.LogParams({});
  // A count of 1 also shows that the default constructor writes no such line of its own.
  EXPECT_EQ(log.Count("ZPropertyLog : [ ]"), 1) << log.All();
}

TEST_F(MessageModel, NegativeNumbersBecomeZeroWithTheInvalidFieldError) {
  // The bad value is corrected instead of rejected: -3 becomes 0 and the message can still be
  // sent.
  auto level = std::make_shared<ZLevelLog>(-3, "DIFFICULTY_NORMAL", LevelStatus::Fail, LogSpan(1), std::nullopt);
  EXPECT_EQ(level->currentLevel, 0);
  // The text names the field and the value as passed in, before the correction, and uses
  // "LevelLog" without the class's leading Z. The count takes error-level lines only.
  EXPECT_EQ(log.Count("Dwh Log invalid field: the value of field currentLevel of LevelLog must be non-negative, "
                      "input value '-3'",
                      eng::LogLevel::Error),
            1)
      << log.All();
  // The same rule holds for an amount of -5 and, below, a priority of -1.
  EXPECT_EQ(std::make_shared<ZResourceLog>(FlowType::Sink, "shop", "Coin", "shop", -5, std::nullopt)->amount, 0);
  EXPECT_EQ(std::make_shared<ZPropertyLog>("p", "v", -1, std::nullopt)->priority, 0);
}

TEST_F(MessageModel, AttributionValuesArePublishedIntoLaterMessages) {
  AttributionValues values;
  values.appsflyerID = "af-1";
  values.appsflyerIsRetargeting = true;
  ZorvinAppsFlyerAndAdjust::Publish(values);
  ZorvinAdvertisingId::SetZorvinAdvertisingId("ad-id");
  // The map is built while the values are published, and it keeps them after they are cleared
  // below.
  const Json map = std::make_shared<ZPropertyLog>("p", "v", 0, std::nullopt)->ToDictionary();
  // These values are static and SetUp does not clear them, so they are taken back here or they
  // would show up in the messages of later tests.
  ZorvinAppsFlyerAndAdjust::Publish({});
  ZorvinAdvertisingId::SetZorvinAdvertisingId(std::nullopt);
  EXPECT_EQ(map["appsflyerId"], "af-1");
  EXPECT_EQ(map["appsflyerIsRetargeting"], true);
  EXPECT_EQ(map["advertisingId"], "ad-id");
  // Texts that were never set are left out, not sent as "".
  for (const char* unset :
       {"appsflyerAdgroupID", "appsflyerOrigCost", "appsflyerAfCostCurrency", "appsflyerCampaignID", "appsflyerAfCid",
        "appsflyerMediaSource", "appsflyerAdvertisingID", "appsflyerAfStatus", "appsflyerCostCentsUsd",
        "appsflyerAfCostValue", "appsflyerAfCostModel", "appsflyerAfAD", "appsflyerAdgroup"})
    EXPECT_FALSE(map.contains(unset)) << unset;
  // Publishing empty values removes the keys from new messages, so nothing of the earlier
  // attribution stays behind.
  const Json later = std::make_shared<ZPropertyLog>("p", "v", 0, std::nullopt)->ToDictionary();
  EXPECT_FALSE(later.contains("appsflyerId"));
  EXPECT_FALSE(later.contains("advertisingId"));
}

}  // namespace
}  // namespace Testing
