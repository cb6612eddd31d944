// The analytics posts on the scripted sender and on the none sender: what the send service does with
// an answer, a time-out, an error status and a missing address.
#include <gtest/gtest.h>

#include "sdk/analytics/LogSendService.h"
#include "sdk/analytics/ZAnalyticsEndpoint.h"
#include "sdk/analytics/ZorvinLogs.h"
#include "sdk/config/ZConfigEndpoint.h"
#include "sdk/core/Data/ZDataPool.h"
#include "tests/sdk/analytics/AnalyticsTestSupport.h"
#include "tests/support/FakeHttpSender.h"

namespace Testing {
using namespace Zorvin;
namespace {

using AnalyticsSender = AnalyticsTest;

LogSendService& SendService() { return LogSendService::Instance(); }

std::vector<std::string> QueuedUuids() {
  std::vector<std::string> out;
  for (const auto& entry : SendService().waitingQueue.Snapshot())
    out.push_back(entry.message->ToDictionary()["uuid"].get<std::string>());
  return out;
}

std::vector<std::string> Enqueue(int count) {
  std::vector<std::string> uuids;
  for (int i = 0; i < count; ++i) {
    auto message = std::make_shared<ZPropertyLog>("p" + std::to_string(i), "v", i, std::nullopt);
    uuids.push_back(message->uuid);
    SendService().Enqueue(message);
  }
  return uuids;
}

// The uuids inside one posted batch body.
std::vector<std::string> UuidsOf(const HttpExchange& exchange) {
  std::vector<std::string> out;
  for (const auto& text : Json::parse(exchange.jsonBody.value()))
    out.push_back(Json::parse(Json::parse(text.get<std::string>())["data"].get<std::string>())["uuid"]);
  return out;
}

TEST_F(AnalyticsSender, AFlushSendsOnAnAnswerAndKeepsTheBatchOnATimeOutOrAnErrorStatus) {
  FakeTransport fake;
  const std::vector<std::string> first = Enqueue(3);
  const std::uint64_t sentBefore = SendService().SentCount();
  const std::uint64_t failedBefore = SendService().FailedFlushCount();

  // 1. time-out -> kept for retry, nothing counted as sent
  fake->Then(FakeHttpSender::TimeOut());
  EXPECT_THROW(SendService().FlushQueue(), HttpRequestException);
  EXPECT_EQ(QueuedUuids(), first);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "Timeout was reached")) << log.All();

  // 2. error status -> kept for retry, the status named in the warning
  fake->Then(FakeHttpSender::Answer(503, "busy"));
  EXPECT_THROW(SendService().FlushQueue(), HttpRequestException);
  EXPECT_EQ(QueuedUuids(), first);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "ServiceUnavailablebusy")) << log.All();

  // 3. an answer -> every message sent once, in order, and the queue empty
  const std::vector<std::string> later = Enqueue(1);
  fake->Then(FakeHttpSender::Answer(200, R"({"errors":[]})"));
  SendService().FlushQueue();
  EXPECT_TRUE(QueuedUuids().empty());
  EXPECT_EQ(SendService().SentCount(), sentBefore + 4);
  EXPECT_EQ(SendService().FailedFlushCount(), failedBefore + 2);

  // Each try posted the same body (what was kept is what was retried) to the batch path.
  const std::vector<HttpExchange> sent = fake->Sent();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].jsonBody, sent[1].jsonBody);
  std::vector<std::string> all = first;
  all.insert(all.end(), later.begin(), later.end());
  EXPECT_EQ(UuidsOf(sent[2]), all);
  for (const auto& exchange : sent) {
    EXPECT_EQ(exchange.method, HttpMethod::Post);
    EXPECT_EQ(exchange.url, collector->BaseAddress() + ZAnalyticsEndpoint::kBatchPath);
    EXPECT_EQ(exchange.timeout, SendService().RequestTimeout());
  }
}

TEST_F(AnalyticsSender, ABatchAnswerThatIsNotTheExpectedShapeKeepsTheBatch) {
  FakeTransport fake;
  const std::vector<std::string> queued = Enqueue(2);
  const struct {
    HttpAnswer answer;
    const char* reason;
  } cases[] = {
      {FakeHttpSender::Answer(200, ""), "gave an empty answer"},
      {FakeHttpSender::Answer(200, "<html>"), "not JSON"},
      {FakeHttpSender::Answer(200, R"({"ok":true})"), "no \"errors\" array"},
      {FakeHttpSender::Refused(), "Couldn't connect"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    fake->Then(c.answer);
    EXPECT_THROW(SendService().FlushQueue(), std::exception);
    EXPECT_EQ(QueuedUuids(), queued);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, c.reason)) << log.All();
  }
}

TEST_F(AnalyticsSender, ASingleSendLogsTheAnswerAndReportsAFailedOne) {
  FakeTransport fake;
  auto message = std::make_shared<ZPropertyLog>("p", "v", 0, std::nullopt);

  // 1. the expected answer -> logged as sent, posted once to the single path as the envelope
  fake->Then(FakeHttpSender::Answer(200, "Request processed successfully.\n"));
  DataWrapper wrapper(*message);
  wrapper.Send();
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "z_sdk_property_data has been sent successfully")) << log.All();
  ASSERT_EQ(fake->SentCount(), 1u);
  EXPECT_EQ(fake->Sent()[0].url, collector->BaseAddress() + ZAnalyticsEndpoint::kSinglePath);
  EXPECT_EQ(fake->Sent()[0].jsonBody, wrapper.ToJsonText());

  // 2. another answer text -> an error line naming it
  fake->Then(FakeHttpSender::Answer(200, "rejected"));
  DataWrapper(*message).Send();
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "sent failed with the response of: rejected")) << log.All();

  // 3. a time-out on the single-send thread -> a warning, no crash, nothing else sent
  fake->Then(FakeHttpSender::TimeOut());
  LogSendService::SendSingleOnNewThread(message);
  ASSERT_TRUE(LogSendService::WaitForSingleSends(std::chrono::seconds(10)));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "Timeout was reached")) << log.All();
  EXPECT_EQ(fake->SentCount(), 3u);
}

TEST_F(AnalyticsSender, WithoutAnAddressNothingIsSentAndNothingIsLost) {
  FakeTransport fake;
  ZAnalyticsEndpoint::Reset();
  ASSERT_FALSE(ZAnalyticsEndpoint::Resolve());
  const std::vector<std::string> queued = Enqueue(3);

  // 1. a flush -> the none sender: nothing reaches the process's sender, the batch stays queued
  EXPECT_THROW(SendService().FlushQueue(), EndpointError);
  EXPECT_EQ(fake->SentCount(), 0u);
  EXPECT_EQ(QueuedUuids(), queued);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "No analytics address is set")) << log.All();

  // 2. a single send -> nothing sent either, the reason logged, the message kept in the store
  auto single = std::make_shared<ZPropertyLog>("s", "v", 0, std::nullopt);
  LogSendService::SendSingleOnNewThread(single);
  ASSERT_TRUE(LogSendService::WaitForSingleSends(std::chrono::seconds(10)));
  EXPECT_EQ(fake->SentCount(), 0u);

  // 3. the game stops -> the queue moves to the pool after the kept single; the next run loads
  // every message back
  SendService().SaveRequests();
  EXPECT_TRUE(QueuedUuids().empty());
  SendService().LoadRequests();
  std::vector<std::string> all{single->uuid};
  all.insert(all.end(), queued.begin(), queued.end());
  EXPECT_EQ(QueuedUuids(), all);

  // 4. an address is set -> the next flush sends them all through the process's sender
  ZAnalyticsEndpoint::SetCommandLine(collector->BaseAddress());
  fake->Then(FakeHttpSender::Answer(200, R"({"errors":[]})"));
  SendService().FlushQueue();
  ASSERT_EQ(fake->SentCount(), 1u);
  EXPECT_EQ(UuidsOf(fake->Sent()[0]), all);
  EXPECT_TRUE(QueuedUuids().empty());
}

}  // namespace
}  // namespace Testing
