// The transport: both wire formats against the collector on loopback, the answers, offline
// queueing and the cap, stop/continue persistence, flushes that race a stop or an overflow, the
// remote switch and stored lists that do not read.
#include <future>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "sdk/analytics/LogSendService.h"
#include "sdk/analytics/LogWrappers.h"
#include "sdk/analytics/ZAnalyticsEndpoint.h"
#include "sdk/analytics/ZorvinLogs.h"
#include "sdk/config/ZConfigEndpoint.h"
#include "sdk/config/ZDeviceInfoRepo.h"
#include "sdk/core/Core/ZGameObj.h"
#include "sdk/core/Data/ZDataPool.h"
#include "tests/sdk/analytics/AnalyticsTestSupport.h"

namespace Testing {
using namespace Zorvin;
namespace {

using Transport = AnalyticsTest;

LogSendService& Service() { return LogSendService::Instance(); }

std::shared_ptr<ZPropertyLog> Property(int n) {
  return std::make_shared<ZPropertyLog>("p" + std::to_string(n), "v", n, std::nullopt);
}

// Keeps the order in which the collector stored the messages, so comparing with a list of uuids
// checks order and duplicates as well as presence.
std::vector<std::string> Uuids(const std::vector<collector::StoredMessage>& messages) {
  std::vector<std::string> out;
  for (const auto& m : messages) out.push_back(MapOf(m)["uuid"].get<std::string>());
  return out;
}

// A batch endpoint with a fixed answer.
class FixedAnswerServer {
 public:
  // The port is bound before the thread starts, so it is known to the caller, and the constructor
  // returns only once the server runs. A test can therefore post at once without a connection
  // being refused.
  explicit FixedAnswerServer(std::string answer) {
    // The answer is captured by value because the handler runs long after the constructor's
    // parameter is gone.
    _server.Post(ZAnalyticsEndpoint::kBatchPath, [answer](const httplib::Request&, httplib::Response& res) {
      res.set_content(answer, "application/json");
    });
    // One request per connection, so no idle connection is kept open while the server is being
    // stopped.
    _server.set_keep_alive_max_count(1);
    port = _server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server.listen_after_bind(); });
    while (!_server.is_running()) std::this_thread::yield();
  }
  ~FixedAnswerServer() {
    // The stop has to come first: it makes the listening call return, and without that the join
    // would wait forever.
    _server.stop();
    _thread.join();
  }
  int port = 0;

 private:
  httplib::Server _server;
  std::thread _thread;
};

TEST_F(Transport, BatchBodyIsAListOfEnvelopeTextsEachHoldingTheMapAsText) {
  std::vector<std::shared_ptr<IDataLog>> messages = {
      std::make_shared<ZLevelLog>(2, "DIFFICULTY_NORMAL", LevelStatus::Pass, LogSpan(30), std::nullopt),
      std::make_shared<ZFlowLog>("Menu", std::nullopt), Property(1)};
  // Wrapping builds the body without sending it, so the format can be checked level by level
  // before the same messages go through the real queue.
  const std::string body = MessageBatch(messages).Wrap().data;
  // Level 1: an array of strings.
  const Json list = Json::parse(body);
  ASSERT_TRUE(list.is_array());
  ASSERT_EQ(list.size(), 3u);
  for (std::size_t i = 0; i < list.size(); ++i) {
    ASSERT_TRUE(list[i].is_string());
    // Level 2: the envelope, members in this order and of these types.
    const Json envelope = Json::parse(list[i].get<std::string>());
    std::vector<std::string> keys;
    // The keys are collected in iteration order, and the expected list is not alphabetical, so
    // this also checks that the members keep the order in which they were written.
    for (auto it = envelope.begin(); it != envelope.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"data", "clientSendTime", "event", "packageName", "platform"}));
    EXPECT_TRUE(envelope["data"].is_string());
    EXPECT_EQ(envelope["clientSendTime"], messages[i]->CreatedTime());
    EXPECT_EQ(envelope["event"], messages[i]->Event());
    EXPECT_EQ(envelope["packageName"], ZDeviceInfoRepo::PackageName());
    EXPECT_EQ(envelope["platform"], "android");
    // Level 3: the message map.
    const Json map = Json::parse(envelope["data"].get<std::string>());
    EXPECT_TRUE(map.is_object());
    // The uuid ties each map to the message at the same index, which shows that the batch keeps
    // the order of its input.
    EXPECT_EQ(map["uuid"], messages[i]->ToDictionary()["uuid"]);
  }

  for (auto& m : messages) Service().Enqueue(m);
  Service().FlushQueue();
  const auto stored = collector->Messages();
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0].path, "/batch/event-log-v2");
  EXPECT_EQ(stored[0].envelope.event, "z_sdk_level_data");
  EXPECT_EQ(MapOf(stored[0])["status$"], 1);
  EXPECT_EQ(Service().waitingQueue.Count(), 0u);
  EXPECT_EQ(log.Count("3 requests is waiting in the main execute queue"), 1);
  EXPECT_EQ(log.Count("3 requests has been sent successfully"), 1);
}

TEST_F(Transport, SingleMessageGoesToItsOwnPathAndTheSuccessAnswerIsLogged) {
  LogSendService::SendSingleOnNewThread(std::make_shared<ZFlowLog>("GameStop", std::nullopt));
  // The send runs on another thread; reading the collector or the log before it has ended would be
  // a race.
  ASSERT_TRUE(LogSendService::WaitForSingleSends(std::chrono::seconds(10)));
  const auto stored = collector->Messages();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].path, "/event-log-v2");
  EXPECT_EQ(MapOf(stored[0])["aTo"], "GameStop");
  EXPECT_EQ(log.Count("z_sdk_flow_data has been sent successfully"), 1) << log.All();
}

TEST_F(Transport, OfflineMessagesStayQueuedUpToTheCapAndGoOutInOneBatchLater) {
  // Nothing is expected to listen on this loopback port, so the flush fails to connect and the
  // messages have to stay.
  ZAnalyticsEndpoint::SetCommandLine("http://127.0.0.1:1");
  std::vector<std::string> uuids;
  for (int i = 0; i < 105; ++i) {
    auto m = Property(i);
    uuids.push_back(m->uuid);
    Service().Enqueue(m);
  }
  // With 105 messages added and 101 kept, the queue has dropped 105 - 101 = 4, from its old end:
  // the batch below begins at index 4 and ends at index 104.
  EXPECT_EQ(Service().waitingQueue.Count(), 101u) << "at most maxSize + 1 wait";
  EXPECT_ANY_THROW(Service().FlushQueue());
  EXPECT_EQ(Service().waitingQueue.Count(), 101u) << "a failed flush removes nothing";

  ZAnalyticsEndpoint::SetCommandLine(collector->BaseAddress());
  Service().FlushQueue();
  EXPECT_EQ(collector->server->stats.batches.load(), 1);
  EXPECT_EQ(Uuids(collector->Messages()), std::vector<std::string>(uuids.begin() + 4, uuids.end()))
      << "the four oldest were dropped";
  // The drops are reported as one line with their number, not as a line for each message.
  EXPECT_EQ(log.Count("4 requests were dropped from the full queue"), 1) << log.All();

  const long before = collector->server->stats.batches.load();
  Service().FlushQueue();
  EXPECT_EQ(collector->server->stats.batches.load(), before) << "an empty queue sends nothing";
}

// The flush works on a batch taken at its start while the queue goes on changing. It must remove
// the messages of that batch which are still there, not a number of entries from the front.
TEST_F(Transport, AFlushRemovesOnlyWhatItSentWhenAStopOrOverflowHappensMeanwhile) {
  struct Case {
    const char* name;
    int queuedBefore;
    bool stopDuringFlush;
    int addedDuringFlush;
    std::size_t expectedLeft;
  };
  // In the overflow case 101 messages are in flight and 50 more push out the 50 oldest, leaving 51
  // sent and 50 new ones. Removing 101 entries by count would empty the queue and lose the new
  // ones; removing by identity leaves 50.
  const Case cases[] = {{"stop then two new messages", 3, true, 2, 2}, {"overflow by fifty", 101, false, 50, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Service().waitingQueue.Clear();
    for (int i = 0; i < c.queuedBefore; ++i) Service().Enqueue(Property(i));
    // The late answer keeps the flush open long enough for the stop or the new messages to happen
    // in the middle of it.
    collector->server->SetDelay(std::chrono::milliseconds(400));
    // The loop below waits for this counter to rise, which shows that the request has reached the
    // server and the batch is already fixed. Changing the queue earlier could alter what is sent.
    const long requestsBefore = collector->server->stats.batches.load();
    auto flush = std::async(std::launch::async, [] { Service().FlushQueue(); });
    while (collector->server->stats.batches.load() == requestsBefore) std::this_thread::yield();
    if (c.stopDuringFlush) Service().SaveRequests();
    std::vector<std::string> added;
    for (int i = 0; i < c.addedDuringFlush; ++i) {
      auto m = Property(1000 + i);
      added.push_back(m->uuid);
      Service().Enqueue(m);
    }
    // Waits for the flush to end and rethrows what it threw, so a failed flush cannot pass as one
    // that left the right messages.
    flush.get();
    collector->server->SetDelay(std::chrono::milliseconds(0));
    const auto left = Service().waitingQueue.Snapshot();
    ASSERT_EQ(left.size(), c.expectedLeft);
    for (std::size_t i = 0; i < left.size(); ++i)
      EXPECT_EQ(std::static_pointer_cast<ZPropertyLog>(left[i].message)->uuid, added[i]);
    // The stop case has saved its three messages under this key; null puts it back so they cannot
    // be loaded later.
    ZDataPool::Instance().Save<Json>(LogSendService::kRequestQueueKey, Json(nullptr));
  }
}

TEST_F(Transport, StopMovesQueuedMessagesToThePoolAndContinueBringsThemBack) {
  std::vector<std::string> uuids;
  for (int i = 0; i < 7; ++i) {
    // Even numbers give flow steps and odd ones properties, so the stored list has to bring back
    // mixed types in their order. Both branches are cast to the base because the conditional needs
    // one common type.
    auto m = i % 2 ? std::shared_ptr<BaseZorvinLog>(Property(i))
                   : std::shared_ptr<BaseZorvinLog>(std::make_shared<ZFlowLog>("Step" + std::to_string(i), 5));
    uuids.push_back(m->uuid);
    Service().Enqueue(m);
  }
  // 1. stop: the queue is emptied into the pool, nothing stays in memory to be sent twice.
  ZGameObj::OnGameStop.Invoke(nullptr, EventArgs::Empty);
  EXPECT_EQ(log.Count("Unsent requests Save success : 7 requests"), 1) << log.All();
  EXPECT_EQ(Service().waitingQueue.Count(), 0u);
  // The cache holds values as JSON text, so the stored form is parsed here directly, without going
  // through the code that rebuilds messages.
  const Json stored = Json::parse(ZDataPool::Instance().cache.Get(LogSendService::kRequestQueueKey).value());
  ASSERT_EQ(stored.size(), 7u);
  // The type name is stored with each entry, since the list mixes classes and loading must know
  // which one to rebuild.
  EXPECT_EQ(stored[0]["$type"], "Zorvin.ZorvinAnalytics.Scripts.ZFlowLog");
  EXPECT_EQ(stored[0]["aTo$"], "Step0");
  EXPECT_TRUE(stored[0].contains("clientCreateDate"));
  // 2. continue: the same messages come back in order, the key holds null.
  ZGameObj::OnGameContinue.Invoke(nullptr, EventArgs::Empty);
  EXPECT_EQ(log.Count("Unsent requests Load success : 7 requests"), 1) << log.All();
  EXPECT_EQ(ZDataPool::Instance().cache.Get(LogSendService::kRequestQueueKey).value(), "null");
  // 3. the next flush sends them with their original fields.
  Service().FlushQueue();
  // Only the batch path is compared: a message sent singly around the stop or the continue would
  // also be in the collector, but under the other path.
  std::vector<collector::StoredMessage> batch;
  for (const auto& m : collector->Messages())
    if (m.path == "/batch/event-log-v2") batch.push_back(m);
  EXPECT_EQ(Uuids(batch), uuids);
  ASSERT_FALSE(batch.empty());
  const auto first = batch.front();
  EXPECT_EQ(MapOf(first)["aTo"], "Step0");
  EXPECT_EQ(MapOf(first)["currentLevel"], 5);
}

TEST_F(Transport, BatchAnswersAreCheckedAndBadOnesKeepTheMessagesQueued) {
  struct Case {
    const char* answer;
    bool succeeds;
  };
  // Only an object with an errors array counts as an answer. Entries in that array do not make the
  // flush fail: the last case reports a rejected message, yet the queue is emptied.
  const Case cases[] = {
      {"not json", false},          {"{}", false},
      {R"({"errors": {}})", false}, {"[]", false},
      {R"({"errors": []})", true},  {"{\"errors\": [{\"exception\": \"bad key\", \"data\": \"msg-1\"}]}\n", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    FixedAnswerServer server(c.answer);
    ZAnalyticsEndpoint::SetCommandLine("http://127.0.0.1:" + std::to_string(server.port));
    // A case that fails leaves its message queued, so without this the next one would start with
    // two messages and its count would be wrong.
    Service().waitingQueue.Clear();
    Service().Enqueue(Property(1));
    if (c.succeeds) {
      EXPECT_NO_THROW(Service().FlushQueue());
      EXPECT_EQ(Service().waitingQueue.Count(), 0u) << "rejected messages are not retried";
    } else {
      EXPECT_ANY_THROW(Service().FlushQueue());
      EXPECT_EQ(Service().waitingQueue.Count(), 1u);
    }
  }
  // Checked after the loop, as the log collects lines from all cases and just the last one names a
  // rejected message.
  EXPECT_EQ(log.Count("msg-1 has been sent failed with the response of: bad key", eng::LogLevel::Error), 1);
}

TEST_F(Transport, TheRemoteSwitchStopsSingleSendsButNotBatches) {
  // The stored configuration does two things here: it turns single sends off, and it supplies the
  // test variable that the batch message is expected to carry at the end.
  StoreAbConfig(true);
  LogSendService::SendSingleOnNewThread(std::make_shared<ZFlowLog>("GameStop", std::nullopt));
  ASSERT_TRUE(LogSendService::WaitForSingleSends(std::chrono::seconds(10)));
  EXPECT_EQ(log.Count("Server disable log of this game", eng::LogLevel::Warning), 1) << log.All();
  EXPECT_EQ(collector->server->stats.singles.load(), 0);
  Service().Enqueue(Property(1));
  Service().FlushQueue();
  ASSERT_EQ(collector->Messages().size(), 1u);
  EXPECT_EQ(MapOf(collector->Messages()[0])["abTestingVariable$"], "ab_test_1");
}

TEST_F(Transport, StoredListsThatDoNotReadLoseOnlyWhatCannotBeRead) {
  auto good = Property(1);
  // The list gets a readable entry at index 0, an unknown type at 1 and a field of the wrong type
  // at 2. The log lines below name the dropped entries by these indexes, counted from zero.
  Json list = Json::array();
  list.push_back(Json(std::shared_ptr<IDataLog>(good)));
  Json unknown = Json::object();
  unknown["$type"] = "Zorvin.ZorvinAnalytics.Scripts.ZGoneLog";
  list.push_back(unknown);
  // Starts as a proper message, so the text put in place of the numeric priority is the only
  // reason it cannot be read.
  Json wrongType = Json(std::shared_ptr<IDataLog>(Property(2)));
  wrongType["priority"] = "high";
  list.push_back(wrongType);
  ZDataPool::Instance().Save<Json>(LogSendService::kRequestQueueKey, list);
  Service().LoadRequests();
  ASSERT_EQ(Service().waitingQueue.Count(), 1u);
  EXPECT_EQ(std::static_pointer_cast<ZPropertyLog>(Service().waitingQueue.Snapshot()[0].message)->uuid, good->uuid);
  EXPECT_EQ(log.Count("Unsent request 1 of \"Request_Queue\" is dropped"), 1) << log.All();
  EXPECT_EQ(log.Count("Unsent request 2 of \"Request_Queue\" is dropped"), 1) << log.All();

  // Written straight to the cache, because saving it as a value would turn the broken text into a
  // valid JSON string.
  ZDataPool::Instance().cache.Set(LogSendService::kRequestQueueKey, std::string("[{\"$type\": trunc"));
  Service().LoadRequests();
  // The key is reset so the same broken text is not met at the next load, while the text itself is
  // kept unchanged under the backup key.
  EXPECT_EQ(ZDataPool::Instance().cache.Get(LogSendService::kRequestQueueKey).value(), "null");
  EXPECT_EQ(ZDataPool::Instance().GetOrDefault<std::string>(LogSendService::kRequestQueueBackupKey, ""),
            "[{\"$type\": trunc");
  EXPECT_EQ(log.Count("do not read and are kept under", eng::LogLevel::Error), 1) << log.All();

  // A list nested 100,000 levels deep is kept aside the same way, and a stop stores after it.
  const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
  ZDataPool::Instance().cache.Set(LogSendService::kRequestQueueKey, deep);
  Service().LoadRequests();
  EXPECT_EQ(ZDataPool::Instance().cache.Get(LogSendService::kRequestQueueKey).value(), "null");
  // The later unreadable list replaces the earlier one: the backup key holds one text, not a
  // collection.
  EXPECT_EQ(ZDataPool::Instance().GetOrDefault<std::string>(LogSendService::kRequestQueueBackupKey, ""), deep);
  EXPECT_EQ(log.Count("nested deeper than"), 1) << log.All();
  // Server answers are held to a depth limit as well, and going over it must end in an exception
  // the caller can catch.
  EXPECT_THROW(BatchProcessResponse::Parse(R"({"errors":)" + deep + "}"), ZSdkException);
}

TEST_F(Transport, TheEndpointTakesHttpsOrLoopbackHttpOnly) {
  // The address is given with a slash at its end and the path begins with one; the joined address
  // must contain just one between them.
  EXPECT_NO_THROW(ZAnalyticsEndpoint::SetCommandLine("https://analytics.example.com/"));
  EXPECT_EQ(ZAnalyticsEndpoint::BatchUrl(), "https://analytics.example.com/batch/event-log-v2");
  EXPECT_THROW(ZAnalyticsEndpoint::SetCommandLine("http://analytics.example.com"), EndpointError);
  // Clears the address accepted above, so that the next call shows what asking for a URL does with
  // none set: it throws and does not return an empty text.
  ZAnalyticsEndpoint::Reset();
  EXPECT_THROW(ZAnalyticsEndpoint::SingleUrl(), EndpointError);
}

}  // namespace
}  // namespace Testing
