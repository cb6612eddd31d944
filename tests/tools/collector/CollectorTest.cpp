// The collector: wire checks level by level, batch answers with per-message errors, fault modes,
// the config answer, and the show and export commands on a stored database.
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include "CollectorServer.h"
#include "CollectorStore.h"
#include "WireCheck.h"

namespace {

using Json = nlohmann::ordered_json;

// Builds the outer message as text. The data argument goes in as a JSON string, so its quotes are
// escaped here, and once more when a test puts the result into a batch array.
std::string Envelope(const std::string& data, const char* event = "z_sdk_flow_data") {
  Json j = Json::object();
  j["data"] = data;
  j["clientSendTime"] = 1700000000000;
  j["event"] = event;
  j["packageName"] = "com.tavro.game";
  j["platform"] = "android";
  return j.dump();
}

TEST(WireCheck, RefusesEachLevelWithItsReason) {
  struct Case {
    std::string body;
    std::string reason;
  };
  // The cases go from the outside in: the text, its type, a missing key, a wrong type, then faults
  // inside the data string. The third body also has an empty inner object without apiId, yet the
  // reason must name the outer key.
  const Case cases[] = {{"nope", "not JSON"},
                        {"[]", "must be a JSON object"},
                        {R"({"data": "{}", "event": "e", "packageName": "p", "platform": "a"})", "clientSendTime"},
                        {R"({"data": 5, "clientSendTime": 1, "event": "e", "packageName": "p", "platform": "a"})",
                         "\"data\" must be a string"},
                        {Envelope("{broken"), "does not hold JSON"},
                        {Envelope(R"({"uuid": "u", "apiId": 0, "nested": {}})"), "expected a plain value"},
                        {Envelope(R"({"uuid": "u"})"), "no \"apiId\""}};
  for (const Case& c : cases) {
    auto r = collector::CheckEnvelope(c.body);
    EXPECT_FALSE(r.envelope) << c.body;
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.body << " -> " << r.error;
  }
  auto ok = collector::CheckEnvelope(Envelope(R"({"uuid": "u", "apiId": 2})"));
  // Stops the test here, because the next line dereferences the envelope.
  ASSERT_TRUE(ok.envelope) << ok.error;
  EXPECT_EQ(ok.envelope->map["apiId"], 2);
}

// Gives each test its own empty database and a live server on the loopback address.
class Collector : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side apart. Tests in one process share
    // the path, so the file is removed both here and in TearDown.
    db = (std::filesystem::temp_directory_path() / ("collector-test-" + std::to_string(::getpid()) + ".db")).string();
    std::filesystem::remove(db);
    store = std::make_unique<collector::CollectorStore>(db);
    Json config = collector::DefaultConfigAnswer();
    config["runningAbTesting"] = "ab_1";
    config["abTestingFields"] = Json::array({"speed"});
    config["configs"] = Json{{"speed", 2}};
    server = std::make_unique<collector::CollectorServer>(*store, config);
    // Must stay well below the 5 s read timeout in Post, so that the Hang test receives its 503
    // instead of a client timeout.
    server->SetHangTime(std::chrono::milliseconds(300));
    // Port 0 lets the system pick a free port; Post needs the number that Start returns.
    port = server->Start("127.0.0.1", 0);
  }
  void TearDown() override {
    // The server was given a reference to the store, so it goes first; the file is removed once
    // the store is gone too.
    server.reset();
    store.reset();
    std::filesystem::remove(db);
  }
  // Each call opens a new client, so a connection cut by one fault mode can't affect the next
  // request. The result is empty when no response was read.
  httplib::Result Post(const char* path, const std::string& body) {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(5, 0);
    return client.Post(path, body, "application/json");
  }
  std::string db;
  std::unique_ptr<collector::CollectorStore> store;
  std::unique_ptr<collector::CollectorServer> server;
  int port = 0;
};

TEST_F(Collector, StoresValidBatchEntriesAndReportsTheOthers) {
  Json batch = Json::array(
      {Envelope(R"({"uuid": "a", "apiId": 0})"), "not an envelope", Envelope(R"({"uuid": "b", "apiId": 1})")});
  auto res = Post(collector::kBatchPath, batch.dump());
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  const Json answer = Json::parse(res->body);
  // One unreadable message doesn't fail the batch: it comes back in errors with its text, while
  // the entries before and after it are stored in order.
  ASSERT_EQ(answer["errors"].size(), 1u);
  EXPECT_EQ(answer["errors"][0]["data"], "not an envelope");
  auto all = store->All();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].envelope.map["uuid"], "b");
  // An object in place of the array refuses the request as a whole.
  auto bad = Post(collector::kBatchPath, "{}");
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->status, 400);
}

TEST_F(Collector, SingleAndConfigPathsAnswerAsTheEndpointsDo) {
  auto single = Post(collector::kSinglePath, Envelope(R"({"uuid": "s", "apiId": 0})"));
  ASSERT_TRUE(single);
  EXPECT_EQ(single->body, collector::kSingleSuccess);
  auto config = Post(collector::kConfigPath, R"({"packageName": "p"})");
  ASSERT_TRUE(config);
  EXPECT_EQ(Json::parse(config->body)["runningAbTesting"], "ab_1");
  EXPECT_EQ(Post(collector::kConfigPath, "[1]")->status, 400);
}

TEST_F(Collector, FaultModesFailInTheirOwnWay) {
  // The same valid message is posted in every mode, so the count at the end tells which answers
  // also stored it.
  const std::string body = Json::array({Envelope(R"({"uuid": "a", "apiId": 0})")}).dump();
  server->SetFault(collector::FaultMode::Errors);
  EXPECT_EQ(Post(collector::kBatchPath, body)->status, 500);
  server->SetFault(collector::FaultMode::Hang);
  EXPECT_EQ(Post(collector::kBatchPath, body)->status, 503);
  server->SetFault(collector::FaultMode::Drop);
  auto dropped = Post(collector::kBatchPath, body);
  // A cut connection may show up as a failed read or as a short body, and both are accepted.
  EXPECT_TRUE(!dropped || dropped->body.size() < 64) << "the announced body never comes";
  server->SetFault(collector::FaultMode::Cycle);
  EXPECT_EQ(Post(collector::kBatchPath, body)->status, 200);
  EXPECT_EQ(Post(collector::kBatchPath, body)->status, 500);
  // Five posts were made, and only the 200 from Cycle may leave a row.
  EXPECT_EQ(store->Count(), 1) << "only the answered batch was stored";
  EXPECT_EQ(Post(collector::kFaultPath, "none")->body, "none");
  EXPECT_EQ(Post(collector::kFaultPath, "sometimes")->status, 400);
}

TEST_F(Collector, ShowAndExportPrintTheStoredMessages) {
  Post(collector::kSinglePath,
       Envelope(R"({"uuid": "s", "apiId": 4, "aFrom": "GameStart", "aTo": "Menu", "aTime": 3})"));
  // Collects standard output alone. If the pipe can't be opened the result is empty, and the
  // searches below fail.
  auto run = [](const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[512];
    while (pipe && fgets(buffer, sizeof buffer, pipe)) out += buffer;
    if (pipe) pclose(pipe);
    return out;
  };
  // The program reads the file from another process while the fixture still has its store open.
  const std::string shown = run(std::string(COLLECTOR_PROGRAM) + " show --db " + db);
  EXPECT_NE(shown.find("aFrom=GameStart aTo=Menu aTime=3"), std::string::npos) << shown;
  EXPECT_NE(shown.find("1 messages, z_sdk_flow_data: 1"), std::string::npos) << shown;
  const std::string exported = run(std::string(COLLECTOR_PROGRAM) + " export --jsonl --db " + db);
  // Export writes one object per line. Its data is a nested object, not the escaped string that
  // was posted, so apiId can be read directly.
  const Json line = Json::parse(exported.substr(0, exported.find('\n')));
  EXPECT_EQ(line["data"]["apiId"], 4);
  EXPECT_EQ(line["path"], collector::kSinglePath);
}

}  // namespace
