// The config download on the scripted sender and on the none sender: an answer is stored, a
// time-out or an error status keeps the stored config, no gateway sends nothing.
#include <gtest/gtest.h>

#include "sdk/config/ConfigRequest.h"
#include "sdk/config/ZConfigEndpoint.h"
#include "sdk/config/ZConfigInit.h"
#include "sdk/config/ZConfigRepo.h"
#include "sdk/config/ZorvinConfig.h"
#include "sdk/core/Data/ZDataPool.h"
#include "tests/sdk/config/ConfigTestSupport.h"
#include "tests/support/FakeHttpSender.h"

namespace Testing {
using namespace Zorvin;
namespace {

class ConfigSender : public SdkConfigTest {
 protected:
  void SetUp() override {
    SdkConfigTest::SetUp();
    ZConfigEndpoint::SetCommandLine("https://gateway.example.com/");
  }
  FakeTransport fake;
};

TEST_F(ConfigSender, AnAnswerIsStoredATimeOutOrAnErrorStatusKeepsTheStoredConfig) {
  // 1. an answer -> stored; the request went to the gateway's path with its limits
  fake->Then(FakeHttpSender::Answer(200, R"({"runningAbTesting":"exp_1","configs":{"batchSize":40}})"));
  ZConfigInit::UpdateFromWeb();
  ASSERT_EQ(ZorvinConfig::UpdateFromNet(), ExecState::Succeed) << log.All();
  const ConfigResponse stored = ZConfigRepo::Response();
  EXPECT_EQ(stored.runningAbTesting, "exp_1");
  ASSERT_EQ(fake->SentCount(), 1u);
  const HttpExchange first = fake->Sent()[0];
  EXPECT_EQ(first.method, HttpMethod::Post);
  EXPECT_EQ(first.url, std::string("https://gateway.example.com") + ZConfigEndpoint::kPath);
  EXPECT_EQ(first.timeout, ConfigRequest::kTimeout);
  EXPECT_EQ(first.maxResponseBytes, ConfigRequest::kMaxResponseBytes);
  EXPECT_EQ(OrderedJson::parse(first.jsonBody.value())["runningAbTesting"], nullptr);

  // 2. time-out -> Failed, the stored config stays, the failure logged
  // 3. error status -> Failed, the stored config stays, the status named
  // 4. an answer larger than the limit -> refused as a whole
  const struct {
    HttpAnswer answer;
    const char* reason;
  } cases[] = {
      {FakeHttpSender::TimeOut(), "Timeout was reached"},
      {FakeHttpSender::Answer(502, "down"), "BadGatewaydown"},
      {HttpAnswer::Failed(HttpFailure::TooLarge, "The answer is larger than 1048576 bytes"), "larger than"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    LogCapture capture;
    fake->Then(c.answer);
    ZConfigInit::UpdateFromWeb();
    EXPECT_EQ(ZorvinConfig::UpdateFromNet(), ExecState::Failed);
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, c.reason)) << capture.All();
    EXPECT_EQ(ZConfigRepo::Response(), stored);
  }
  // The next request sends back what the first answer stored.
  EXPECT_EQ(OrderedJson::parse(fake->Sent().back().jsonBody.value())["runningAbTesting"], "exp_1");
}

TEST_F(ConfigSender, WithoutAGatewayNothingIsSentAndTheStoredConfigStays) {
  fake->Then(FakeHttpSender::Answer(200, R"({"runningAbTesting":"exp_2","configs":{}})"));
  ZConfigInit::UpdateFromWeb();
  ASSERT_EQ(ZorvinConfig::UpdateFromNet(), ExecState::Succeed) << log.All();
  const ConfigResponse stored = ZConfigRepo::Response();

  ZConfigEndpoint::Reset();
  ZConfigEndpoint::SetSettingsFile(ZConfigEndpoint::SettingsFile() + ".absent");
  ASSERT_FALSE(ZConfigEndpoint::Resolve());
  ZConfigInit::UpdateFromWeb();
  EXPECT_EQ(ZorvinConfig::UpdateFromNet(), ExecState::Failed);
  EXPECT_EQ(fake->SentCount(), 1u) << "the none sender sends nothing";
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "no config gateway address is set")) << log.All();
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "no config gateway")) << "the offline set-up is not an error";
  EXPECT_EQ(ZConfigRepo::Response(), stored);
  EXPECT_EQ(ZDataPool::Instance().GetOrDefault<ConfigResponse>(ZConfigRepo::kPoolKey, {}), stored);
}

}  // namespace
}  // namespace Testing
