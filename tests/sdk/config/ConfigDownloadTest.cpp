// The config download against a loopback gateway: typed records, the A/B maps and string, the
// request's content, and answers that must leave the stored config alone.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "sdk/config/ConfigRequest.h"
#include "sdk/config/ZConfigCore.h"
#include "sdk/config/ZConfigInit.h"
#include "sdk/config/ZConfigRepo.h"
#include "sdk/config/ZDeviceInfoRepo.h"
#include "sdk/config/ZPlayerInfoRepo.h"
#include "sdk/config/ZorvinConfig.h"
#include "tests/sdk/config/ConfigTestSupport.h"
#include "tests/sdk/config/LoopbackGateway.h"

namespace Testing {
using namespace Zorvin;
namespace {

using Testing::FakeClock;
using Testing::LoopbackGateway;
using Testing::SdkConfigTest;

// A typed record as the SDK's own records are declared.
struct SampleConfig : ZorvinConfig {
  // Each default differs from the value the first test downloads (false/true, 20/50,
  // "default"/"new", {1, 2}/{3}, empty/0.5), so a field that was not read shows up in its checks.
  bool zCoreAnalyticShouldNotSendLogToServer = false;
  int batchSize = 20;
  std::string title = "default";
  std::vector<int> levels{1, 2};
  std::optional<double> rate;
  ZORVIN_CONFIG_FIELDS(zCoreAnalyticShouldNotSendLogToServer, batchSize, title, levels, rate)
};

// Sends the config download to a real HTTP server on the loopback address. Each test gets a new
// fixture object, and with it its own gateway and its own list of received requests.
class ConfigDownloadTest : public SdkConfigTest {
 protected:
  void SetUp() override {
    SdkConfigTest::SetUp();
    // The gateway is a member, so it is already constructed when SetUp runs and its address can be
    // asked for here.
    ZConfigEndpoint::SetCommandLine(gateway.BaseAddress());
  }
  // Parses the body of the newest request. Call it only after a request has reached the gateway,
  // because back() needs a non-empty list.
  OrderedJson LastRequest() { return OrderedJson::parse(gateway.Bodies().back()); }

  LoopbackGateway gateway;
};

// Takes one handle before the download and one after it, then compares both: the new handle must
// show the downloaded values while the old one keeps the defaults.
TEST_F(ConfigDownloadTest, TypedRecordReadBeforeAndAfterADownloadTakesTheNewValues) {
  auto before = ZorvinConfig::Instance<SampleConfig>();
  EXPECT_EQ(before->batchSize, 20);
  EXPECT_EQ(before->title, "default");
  // This compares the handles, not the contents: a second read without a download in between must
  // give the same object.
  EXPECT_EQ(ZorvinConfig::Instance<SampleConfig>(), before) << "cached until the next download";

  // "unrelated" matches no field of SampleConfig. It is there to show that an extra key does not
  // make the download fail.
  gateway.Answer(200, R"({"configs":{"batchSize":50,"title":"new","levels":[3],"unrelated":{"x":1},
                          "zCoreAnalyticShouldNotSendLogToServer":true,"rate":0.5}})");
  // The result is checked straight after this call, so the test relies on the download being
  // finished when it returns.
  ZConfigInit::UpdateFromWeb();
  ASSERT_EQ(ZorvinConfig::UpdateFromNet(), ExecState::Succeed) << log.All();

  auto after = ZorvinConfig::Instance<SampleConfig>();
  EXPECT_NE(after, before);
  EXPECT_EQ(after->batchSize, 50);
  EXPECT_EQ(after->title, "new");
  EXPECT_EQ(after->levels, std::vector<int>{3});
  EXPECT_TRUE(after->zCoreAnalyticShouldNotSendLogToServer);
  EXPECT_EQ(after->rate, 0.5);
  EXPECT_EQ(before->batchSize, 20) << "a record already handed out is not changed under its reader";
  // Reads the response from the data pool by its key, so the check also covers the stored copy and
  // not just what ZorvinConfig hands out.
  EXPECT_EQ(ZDataPool::Instance().GetOrDefault<ConfigResponse>(ZConfigRepo::kPoolKey, {}).Configs().at("batchSize"),
            50);
  // rfind with position 0 is a prefix test, so a content type followed by a charset parameter
  // passes too.
  EXPECT_EQ(gateway.ContentTypes().back().rfind("application/json", 0), 0u);
}

// "a" is listed and has a value, "b" is listed without one, and "c" is not listed. So "b" stays in
// the testing map as null and appears in the A/B string as a name with nothing after its colon,
// giving "a:1_b:".
TEST_F(ConfigDownloadTest, AbFieldsGiveTheTestingMapTheNonTestingMapAndTheAbString) {
  gateway.Answer(200, R"({"runningAbTesting":"exp_7","abTestingFields":["a","b"],"configs":{"a":1,"c":2}})");
  ZConfigInit::UpdateFromWeb();
  ASSERT_EQ(ZorvinConfig::UpdateFromNet(), ExecState::Succeed) << log.All();
  // Comparing the dumped text checks the order of the members as well as their values.
  EXPECT_EQ(ZConfigRepo::TestingConfigs().dump(), R"({"a":1,"b":null})");
  EXPECT_EQ(ZConfigRepo::NonTestConfigs().dump(), R"({"c":2})");
  EXPECT_EQ(ZorvinConfig::AbTestingString(), "a:1_b:");
  EXPECT_EQ(ZorvinConfig::RunningAbTesting(), "exp_7");
  EXPECT_EQ(ZPlayerInfoRepo::AbTestingValue(), "a:1_b:");
  EXPECT_EQ(ZPlayerInfoRepo::AbTestingVariable(), "exp_7");
}

// Strings lose their quotes, booleans get a capital letter, 2.0 loses its fraction, and arrays and
// objects stay compact JSON. Null becomes empty text, which matches the "b:" in the A/B string
// above.
TEST(ZorvinConfigValueText, UsesTheWarehouseSpellingOfEachJsonKind) {
  struct Case {
    const char* json;
    const char* text;
  };
  const Case cases[] = {
      {"null", ""},   {"\"red\"", "red"}, {"true", "True"}, {"false", "False"}, {"-12", "-12"},
      {"1.5", "1.5"}, {"2.0", "2"},       {"0.1", "0.1"},   {"[1,2]", "[1,2]"}, {R"({"k":"v"})", R"({"k":"v"})"}};
  for (const auto& c : cases) EXPECT_EQ(ZorvinConfig::ValueText(OrderedJson::parse(c.json)), c.text) << c.json;
}

TEST_F(ConfigDownloadTest, RequestDescribesTheDeviceAndThePlayer) {
  eng::Application::platform().version = "2.0.1";
  // Three days are 3 * 86,400,000 = 259,200,000 ms. With the fake clock at its start time this
  // create date gives the retentionDay of 3 checked below.
  ZDataPool::Instance().Save<std::int64_t>(ZPlayerInfoRepo::kCreateDateKey, FakeClock::kStartMillis - 3 * 86'400'000LL);
  ZPlayerInfoRepo::SetMaxPassedLevel(9);
  ZPlayerInfoRepo::Ad::IncrementAdCount(AdType::Interstitial);
  ZPlayerInfoRepo::InApp::Update(1.25, "EUR");
  // One key is new and one collides with the level of 9 set above, so both the adding and the
  // replacing of a property are covered.
  ZPlayerInfoRepo::SelfDefine::AddProperties(OrderedJson{{"media_source", "organic"}, {"level", 99}});

  // No answer is set up and the result is not checked, because this test looks only at what was
  // sent.
  ZConfigInit::UpdateFromWeb();
  OrderedJson request = LastRequest();
  // With no stored response the test name is sent as null, but the two maps are sent as empty
  // objects, not null.
  EXPECT_TRUE(request["runningAbTesting"].is_null());
  EXPECT_EQ(request["packageName"], "com.tavro.game");
  EXPECT_EQ(request["abTestingConfigs"], OrderedJson::object());
  EXPECT_EQ(request["campaignMeta"], OrderedJson::object());

  std::vector<std::string> keys;
  // Collects the keys in the order they were sent, so the comparison below fixes the order too.
  // The replaced "level" keeps its place after "accountId", while the new "media_source" goes to
  // the end.
  for (auto it = request["properties"].begin(); it != request["properties"].end(); ++it) keys.push_back(it.key());
  const std::vector<std::string> expected{"platform",      "appversion",     "deviceId",    "deviceName", "deviceOs",
                                          "firstLogin",    "installVersion", "accountId",   "level",      "adLtv",
                                          "interAdCount",  "rewardAdCount",  "inAppCount",  "inAppMax",   "inAppTotal",
                                          "inAppCurrency", "retentionDay",   "media_source"};
  EXPECT_EQ(keys, expected);
  const OrderedJson& p = request["properties"];
  EXPECT_EQ(p["platform"], "android");
  EXPECT_EQ(p["appversion"], "2.0.1");
  EXPECT_EQ(p["deviceId"], ZDeviceInfoRepo::DeviceId());
  // The test sets no account, and the request then carries the device id in its place.
  EXPECT_EQ(p["accountId"], ZDeviceInfoRepo::DeviceId());
  EXPECT_EQ(p["firstLogin"], FakeClock::kStartMillis - 3 * 86'400'000LL);
  EXPECT_EQ(p["level"], 99) << "self-defined properties replace facts of the same key";
  // An ad was counted but no ad value was recorded, and that is sent as null, not as 0.
  EXPECT_TRUE(p["adLtv"].is_null());
  EXPECT_EQ(p["interAdCount"], 1);
  EXPECT_EQ(p["rewardAdCount"], 0);
  // With a single purchase of 1.25 the maximum and the total are equal.
  EXPECT_EQ(p["inAppMax"], 1.25);
  EXPECT_EQ(p["inAppTotal"], 1.25);
  EXPECT_EQ(p["inAppCurrency"], "EUR");
  EXPECT_EQ(p["retentionDay"], 3);
  EXPECT_EQ(p["media_source"], "organic");
}

TEST_F(ConfigDownloadTest, TheStoredResponseIsSentBackInTheNextRunsRequest) {
  gateway.Answer(200, R"({"runningAbTesting":"exp_7","abTestingFields":["a","b"],
                          "campaignMeta":{"spring":true,"winter":false},"configs":{"a":1,"c":2}})");
  ZConfigInit::UpdateFromWeb();
  ASSERT_EQ(ZorvinConfig::UpdateFromNet(), ExecState::Succeed) << log.All();

  SimulateRestart();
  // A failing answer makes sure that the exp_7 values checked below cannot come from a new
  // response.
  gateway.Answer(500, "down");
  ZConfigInit::UpdateFromWeb();
  OrderedJson request = LastRequest();
  EXPECT_EQ(request["runningAbTesting"], "exp_7");
  // The listed field without a value is still sent, as null, after the restart.
  EXPECT_EQ(request["abTestingConfigs"].dump(), R"({"a":1,"b":null})");
  EXPECT_EQ(request["campaignMeta"].dump(), R"({"spring":true,"winter":false})");
  EXPECT_EQ(ZorvinConfig::UpdateFromNet(), ExecState::Failed);
  EXPECT_EQ(ZConfigRepo::RunningAbTesting(), "exp_7") << "the previous run's response stays in force";
}

TEST_F(ConfigDownloadTest, BadAnswersKeepTheStoredConfigAndTheTypedRecords) {
  gateway.Answer(200, R"({"abTestingFields":["batchSize"],"configs":{"batchSize":33,"title":"kept"}})");
  ZConfigInit::UpdateFromWeb();
  ASSERT_EQ(ZorvinConfig::UpdateFromNet(), ExecState::Succeed) << log.All();
  // The record, the A/B string and the response are kept from before the bad answers. Each case is
  // compared with them, so a partial change in any of the three is noticed.
  auto record = ZorvinConfig::Instance<SampleConfig>();
  const std::string abString = ZorvinConfig::AbTestingString();
  const ConfigResponse stored = ZConfigRepo::Response();

  struct Case {
    int status;
    std::string body;
    const char* reason;
  };
  // The "many" and [1,"x"] bodies are well-formed answers that are refused because they do not fit
  // SampleConfig's field types; levels[1] counts from zero and names "x". The padded body holds
  // kMaxResponseBytes characters of text plus its JSON wrapping, so it goes over the limit.
  const Case cases[] = {
      {200, "<html>gateway error</html>", "not JSON"},
      {200, R"({"configs":[1,2]})", "configs"},
      {200, R"({"abTestingFields":"batchSize"})", "abTestingFields"},
      {200, R"({"configs":{"batchSize":"many"}})", "batchSize"},
      {200, R"({"configs":{"levels":[1,"x"]}})", "levels[1]"},
      {200, R"({"configs":{"pad":")" + std::string(ConfigRequest::kMaxResponseBytes, 'x') + "\"}}", "bytes"},
      {500, "internal", "InternalServerError"},
      {404, "missing", "NotFound"},
  };
  for (const auto& c : cases) {
    // A new capture for each case keeps a message logged by an earlier case from satisfying this
    // one.
    Testing::LogCapture capture;
    gateway.Answer(c.status, c.body);
    ZConfigInit::UpdateFromWeb();
    // The trace is cut to 60 characters because one of the bodies is larger than the response
    // limit.
    SCOPED_TRACE(c.body.substr(0, 60));
    EXPECT_EQ(ZorvinConfig::UpdateFromNet(), ExecState::Failed);
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, c.reason)) << capture.All();
    EXPECT_EQ(ZConfigRepo::Response(), stored);
    EXPECT_EQ(ZDataPool::Instance().GetOrDefault<ConfigResponse>(ZConfigRepo::kPoolKey, {}), stored);
    // The same handle must come back: a failed download does not replace the cached record.
    EXPECT_EQ(ZorvinConfig::Instance<SampleConfig>(), record);
    EXPECT_EQ(ZorvinConfig::AbTestingString(), abString);
  }
  EXPECT_EQ(record->batchSize, 33);
}

TEST_F(ConfigDownloadTest, NoGatewayOrAClosedPortFailsWithoutTouchingTheStoredConfig) {
  // Takes away the address that SetUp gave, so that the first half runs without a gateway.
  ZConfigEndpoint::Reset();
  ZConfigInit::UpdateFromWeb();
  EXPECT_EQ(ZorvinConfig::UpdateFromNet(), ExecState::Failed);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "no config gateway address is set")) << log.All();
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "no config gateway")) << "the offline set-up is not an error";

  std::string closed;
  {
    // The inner block gets a real address and then destroys its gateway, which leaves an address
    // where that gateway no longer answers.
    LoopbackGateway gone;
    closed = gone.BaseAddress();
  }
  ZConfigEndpoint::SetCommandLine(closed);
  ZConfigInit::UpdateFromWeb();
  EXPECT_EQ(ZorvinConfig::UpdateFromNet(), ExecState::Failed);
  // Nothing was stored in this test, so the response must still equal a default-constructed one.
  EXPECT_EQ(ZConfigRepo::Response(), ConfigResponse{});
  EXPECT_EQ(ZorvinConfig::Instance<SampleConfig>()->batchSize, 20);
}

TEST_F(ConfigDownloadTest, AStoredValueOfTheWrongTypeGivesAllDefaultsForThatRecordOnly) {
  // Shares the "title" key with SampleConfig but has no batchSize, so the bad value concerns only
  // the other record.
  struct OtherConfig : ZorvinConfig {
    std::string title = "other default";
    ZORVIN_CONFIG_FIELDS(title)
  };
  ConfigResponse bad;
  bad.configs = OrderedJson::parse(R"({"batchSize":"oops","title":"from config","levels":[7]})");
  // Saves directly to the repo, because a download with a wrongly typed batchSize would be refused
  // before it was stored.
  ZConfigRepo::Save(bad);
  auto sample = ZorvinConfig::Instance<SampleConfig>();
  EXPECT_EQ(sample->batchSize, 20);
  EXPECT_EQ(sample->title, "default") << "all defaults, not a half-filled record";
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(sample->levels, (std::vector<int>{1, 2}));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "batchSize")) << log.All();
  EXPECT_EQ(ZorvinConfig::Instance<OtherConfig>()->title, "from config");
}

}  // namespace
}  // namespace Testing

namespace Testing {
using namespace Zorvin;
namespace {

// Four threads keep reading while the main thread downloads a second config. Both configs pair
// their values (1 with "one", 2 with "two"), so a record made from two downloads can be
// recognised.
TEST_F(ConfigDownloadTest, ReadersOnOtherThreadsSeeTheOldOrTheNewRecordNeverAMixture) {
  gateway.Answer(200, R"({"abTestingFields":["title"],"configs":{"batchSize":1,"title":"one"}})");
  ZConfigInit::UpdateFromWeb();
  // The first config must be in place before the readers start. Otherwise the A/B string could
  // match neither expected text and be counted as mixed.
  ASSERT_EQ(ZorvinConfig::UpdateFromNet(), ExecState::Succeed);
  gateway.Answer(200, R"({"abTestingFields":["title"],"configs":{"batchSize":2,"title":"two"}})");

  std::atomic<bool> stop{false};
  std::atomic<int> mixed{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 4; ++t)
    readers.emplace_back([&] {
      while (!stop.load()) {
        auto record = ZorvinConfig::Instance<SampleConfig>();
        // The two tests must agree. Batch size 1 with "two" gives true != false and is counted; 2
        // with "two" gives false != false and is not.
        if ((record->batchSize == 1) != (record->title == "one")) ++mixed;
        const std::string ab = ZorvinConfig::AbTestingString();
        if (ab != "title:one" && ab != "title:two") ++mixed;
      }
    });
  // Repeating the update gives the readers more chances to overlap with a change of config.
  for (int i = 0; i < 5; ++i) ZConfigInit::UpdateFromWeb();
  stop = true;
  // The readers use these local variables by reference, so they must be joined before the test
  // returns. An ASSERT between starting and joining them could return early and destroy running
  // threads, which ends the program.
  for (auto& r : readers) r.join();
  EXPECT_EQ(mixed.load(), 0);
  EXPECT_EQ(ZorvinConfig::Instance<SampleConfig>()->title, "two");
  EXPECT_EQ(ZorvinConfig::AbTestingString(), "title:two");
}

}  // namespace
}  // namespace Testing
