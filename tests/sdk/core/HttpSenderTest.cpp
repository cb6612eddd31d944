// The senders' contract: the libcurl client's cancel hook (before and during a request), the none
// sender, and the request action over a passed-in sender.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>

#include "sdk/core/Actions/HttpClient.h"
#include "sdk/core/Actions/HttpRequest.h"
#include "tests/support/FakeHttpSender.h"

using namespace Zorvin;
using namespace std::chrono_literals;

namespace {
// A loopback port that takes connections (the kernel's backlog) and never answers.
class SilentPort {
 public:
  SilentPort() {
    _fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(_fd, reinterpret_cast<sockaddr*>(&address), size) == 0 && ::listen(_fd, 8) == 0 &&
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
      port = ntohs(address.sin_port);
  }
  ~SilentPort() {
    if (_peer >= 0) ::close(_peer);
    ::close(_fd);
  }
  /// Waits (real time, at most `limit`) for a client to connect; keeps the connection open, unanswered.
  bool Accept(int limitMs = 10'000) {
    pollfd wait{_fd, POLLIN, 0};
    if (::poll(&wait, 1, limitMs) != 1) return false;
    _peer = ::accept(_fd, nullptr, nullptr);
    return _peer >= 0;
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/never"; }
  int port = 0;

 private:
  int _fd = -1;
  int _peer = -1;
};

HttpExchange Post(const std::string& url, std::chrono::milliseconds timeout) {
  HttpExchange exchange;
  exchange.method = HttpMethod::Post;
  exchange.url = url;
  exchange.jsonBody = "{}";
  exchange.timeout = timeout;
  return exchange;
}
}  // namespace

TEST(HttpSender, ACancelledClientEndsARequestInFlightAndRefusesLaterOnes) {
  HttpClient::GlobalInit();
  SilentPort silent;
  ASSERT_GT(silent.port, 0);
  HttpClient client;  // its own cancel state: the process's client is not touched

  // 1. a request waiting for an answer that never comes -> cancelled long before its time-out
  const auto started = std::chrono::steady_clock::now();
  auto inFlight = std::async(std::launch::async, [&] { return client.Send(Post(silent.Url(), 60s)); });
  ASSERT_TRUE(silent.Accept()) << "the client never connected";
  client.Cancel();
  const HttpAnswer cancelled = inFlight.get();
  EXPECT_EQ(cancelled.failure, HttpFailure::Cancelled) << cancelled.error;
  EXPECT_EQ(cancelled.statusCode, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);

  // 2. a later request -> refused at once, nothing connects
  const HttpAnswer refused = client.Send(Post(silent.Url(), 60s));
  EXPECT_EQ(refused.failure, HttpFailure::Cancelled);
  EXPECT_NE(refused.error.find("cancelled"), std::string::npos) << refused.error;
  EXPECT_TRUE(client.IsCancelled());
  EXPECT_FALSE(HttpClient::Shared().IsCancelled());
}

TEST(HttpSender, ACancelEndsATlsHandshakeThatTheServerNeverAnswers) {
  HttpClient::GlobalInit();
  SilentPort silent;
  ASSERT_GT(silent.port, 0);
  HttpClient client;
  const std::string url = "https://127.0.0.1:" + std::to_string(silent.port) + "/never";
  auto inFlight = std::async(std::launch::async, [&] { return client.Send(Post(url, 60s)); });
  ASSERT_TRUE(silent.Accept()) << "the client never connected";
  std::this_thread::sleep_for(50ms);  // the client hello is out; the handshake waits for the server
  const auto cancelledAt = std::chrono::steady_clock::now();
  client.Cancel();
  const HttpAnswer answer = inFlight.get();
  EXPECT_EQ(answer.failure, HttpFailure::Cancelled) << answer.error;
  // Far below the 10-second connect time-out that bounded it before.
  EXPECT_LT(std::chrono::steady_clock::now() - cancelledAt, 2s);
}

TEST(HttpSender, TheClientSortsNoAnswerIntoTimeOutAndConnectionError) {
  HttpClient::GlobalInit();
  HttpClient client;
  SilentPort silent;
  ASSERT_GT(silent.port, 0);
  const HttpAnswer late = client.Send(Post(silent.Url(), 200ms));
  EXPECT_EQ(late.failure, HttpFailure::TimedOut) << late.error;

  int closedPort = 0;
  {
    SilentPort gone;
    closedPort = gone.port;
  }
  const HttpAnswer refused = client.Send(Post("http://127.0.0.1:" + std::to_string(closedPort) + "/", 5s));
  EXPECT_EQ(refused.failure, HttpFailure::ConnectionError) << refused.error;
}

TEST(HttpSender, TheRequestActionTellsAnswerStatusAndFailureFromThePassedInSender) {
  Testing::FakeTransport fake;
  const struct {
    HttpAnswer answer;
    bool done;
    long status;
    const char* message;
  } cases[] = {
      {Testing::FakeHttpSender::Answer(201, "made"), true, 201, ""},
      {Testing::FakeHttpSender::Answer(404, "gone"), false, 404, "NotFoundgone"},
      {Testing::FakeHttpSender::TimeOut(), false, 0, "Timeout was reached (scripted)"},
      {HttpAnswer::Failed(HttpFailure::Cancelled, "stopped"), false, 0, "stopped"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    fake->Then(c.answer);
    auto request = std::make_shared<HttpRequest>();
    request->RequestType = HttpMethod::Put;
    request->URL = "https://example.com/x";
    request->JsonBody = "  ";  // blank: no body
    request->Invoke();
    EXPECT_EQ(request->Done(), c.done);
    EXPECT_EQ(request->StatusCode(), c.status);
    EXPECT_EQ(request->Answer().failure, c.answer.failure);
    if (c.done)
      EXPECT_EQ(request->Result(), "made");
    else
      EXPECT_EQ(ExceptionMessage(request->Exception()), c.message);
  }
  ASSERT_EQ(fake->SentCount(), 4u);
  EXPECT_EQ(fake->Sent()[0].method, HttpMethod::Put);
  EXPECT_FALSE(fake->Sent()[0].jsonBody.has_value());

  // The none sender answers without sending and tells why.
  NoneSender none("no address");
  const HttpAnswer notSent = none.Send(HttpExchange{});
  EXPECT_EQ(notSent.failure, HttpFailure::NotSent);
  EXPECT_EQ(notSent.error, "no address");
  EXPECT_EQ(HttpTransport::For(std::nullopt, "unset")->Send(HttpExchange{}).failure, HttpFailure::NotSent);
  EXPECT_EQ(HttpTransport::For(std::string("https://x"), "unset"), fake.sender);
}
