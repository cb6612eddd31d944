// HttpRequest against loopback servers: bodies, headers, failure texts, time-outs and HTTPS trust.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "sdk/core/Actions/HttpRequest.h"
#include "tests/support/SdkTestSupport.h"

using namespace Zorvin;
using namespace std::chrono_literals;

namespace {
// A loopback server on an ephemeral port, running on its own thread while alive.
template <class Server>
class Loopback {
 public:
  // The arguments go straight to the server's constructor: the plain server in the fixture takes
  // none, while the TLS server takes its certificate and key paths.
  template <class... Args>
  explicit Loopback(Args&&... args) : server(std::forward<Args>(args)...) {}
  // Handlers have to be registered on `server` before this call. A failed ASSERT leaves only
  // Start(), so the calling test carries on.
  void Start() {
    // One request per connection, so stopping never waits for an idle kept-alive connection.
    server.set_keep_alive_max_count(1);
    // Binding happens before the thread exists, so `port` is settled before anyone calls Url().
    port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    _thread = std::thread([this] { server.listen_after_bind(); });
    // Waiting for the accept loop means a client can connect at once and the destructor's stop()
    // meets a running loop.
    ASSERT_TRUE(Testing::WaitUntil([this] { return server.is_running(); }));
  }
  // listen_after_bind() returns only once the server stops, so stop() has to precede join(). The
  // thread is not joinable when Start() never ran or the bind failed.
  ~Loopback() {
    server.stop();
    if (_thread.joinable()) _thread.join();
  }
  std::string Url(const std::string& scheme, const std::string& path) const {
    return scheme + "://127.0.0.1:" + std::to_string(port) + path;
  }
  Server server;
  int port = 0;

 private:
  std::thread _thread;
};

// Written by the handler on a server thread and read by the test thread, so every access holds
// `mutex`.
struct Seen {
  std::mutex mutex;
  std::string body, contentType, custom, method;
  // Tells an absent header from an empty one, since get_header_value() gives an empty string for
  // both.
  bool hadContentType = false;
};

std::string ErrorText(const HttpRequest& r) { return ExceptionMessage(r.Exception()); }

// Builds a request without sending it, so a test can still change the body, headers, time-out or
// size limit before Invoke().
std::shared_ptr<HttpRequest> Request(HttpMethod method, const std::string& url) {
  auto r = std::make_shared<HttpRequest>();
  r->RequestType = method;
  r->URL = url;
  r->Timeout = 5s;
  return r;
}
}  // namespace

class Http : public ::testing::Test {
 protected:
  void SetUp() override {
    HttpClient::GlobalInit();
    // One handler serves both POST and GET on /echo. The "ok:" prefix shows that the answer came
    // from this handler and carries the body as the server received it.
    auto record = [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(seen.mutex);
      seen.body = req.body;
      seen.method = req.method;
      seen.hadContentType = req.has_header("Content-Type");
      seen.contentType = req.get_header_value("Content-Type");
      seen.custom = req.get_header_value("X-Sdk-Test");
      res.set_content("ok:" + req.body, "application/json");
    };
    http.server.Post("/echo", record);
    http.server.Get("/echo", record);
    http.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such thing", "text/plain");
    });
    http.server.Post("/broken", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("{\"error\":1}", "application/json");
    });
    http.server.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
      // 2u << 20 is 2,097,152 bytes, twice the limit that the size test sets.
      res.set_content(std::string(2u << 20, 'x'), "text/plain");
    });
    http.server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(slowMutex);
      // The predicate covers spurious wake-ups and a release that came before the wait began.
      // Without a release the handler gives up after 20 s.
      slowRelease.wait_for(lock, 20s, [this] { return released; });
      res.set_content("late", "text/plain");
    });
    http.Start();
  }
  // Runs before the fixture's members are destroyed. Joining the server thread would otherwise
  // wait for a /slow handler to sit out its 20 s.
  void TearDown() override {
    {
      // The lock ends before the notify, so a woken handler can take the mutex immediately.
      std::lock_guard lock(slowMutex);
      released = true;
    }
    slowRelease.notify_all();
  }
  Loopback<httplib::Server> http;
  Seen seen;
  std::mutex slowMutex;
  std::condition_variable slowRelease;
  bool released = false;
};

TEST_F(Http, AJsonBodyAndHeadersAreSentAndASuccessKeepsTheBody) {
  auto r = Request(HttpMethod::Post, http.Url("http", "/echo"));
  r->JsonBody = R"({"a":"ü"})";
  r->Headers = std::map<std::string, std::string>{{"X-Sdk-Test", "yes"}};
  EXPECT_EQ(r->InvokeAndGet(), std::optional<std::string>("ok:{\"a\":\"ü\"}"));
  EXPECT_TRUE(r->Done());
  EXPECT_EQ(r->Exception(), nullptr);
  std::lock_guard lock(seen.mutex);
  EXPECT_EQ(seen.contentType, "application/json; charset=utf-8");
  EXPECT_EQ(seen.custom, "yes");
  EXPECT_EQ(seen.method, "POST");
}

TEST_F(Http, ABlankBodyIsNotSent) {
  // The second pass overwrites what the first one recorded. Done() shows that the blank request
  // was still sent and answered, only without a body or content type.
  for (const char* blank : {"", "  \n\t "}) {
    auto r = Request(HttpMethod::Post, http.Url("http", "/echo"));
    r->JsonBody = blank;
    r->Invoke();
    EXPECT_TRUE(r->Done());
    // Released at the end of each pass; held any longer, it would block the handler of the next
    // request.
    std::lock_guard lock(seen.mutex);
    EXPECT_EQ(seen.body, "");
    EXPECT_FALSE(seen.hadContentType);
  }
}

TEST_F(Http, FailuresEndWithDoneFalseAndATextThatSaysWhich) {
  // A port that was just closed refuses connections.
  int closedPort = 0;
  {
    // sin_port stays 0, so the kernel picks a free port and getsockname() tells which. The socket
    // never listens, and closing it leaves nothing to answer there.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    closedPort = ntohs(addr.sin_port);
    close(fd);
  }
  struct Case {
    const char* name;
    HttpMethod method;
    std::string url;
    std::string messageStart;
  };
  // For an error status the text is the status name directly followed by the body, as in
  // "NotFound" + "no such thing". The other rows fail without any HTTP answer, and their text
  // describes the transfer error.
  const Case cases[] = {
      {"404", HttpMethod::Get, http.Url("http", "/missing"), "NotFoundno such thing"},
      {"500", HttpMethod::Post, http.Url("http", "/broken"), "InternalServerError{\"error\":1}"},
      {"refused", HttpMethod::Get, "http://127.0.0.1:" + std::to_string(closedPort) + "/", "Couldn't connect"},
      {"bad address", HttpMethod::Get, "http://[::1/", "URL using bad/illegal format"},
      {"other scheme", HttpMethod::Get, "file:///etc/passwd", "Unsupported protocol"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = Request(c.method, c.url);
    // Failures are reported through Done() and Exception(), not thrown at the caller.
    EXPECT_NO_THROW(r->Invoke());
    EXPECT_FALSE(r->Done());
    // Holds for the 404 and 500 rows too: their bodies show up in the error text, not as a result.
    EXPECT_EQ(r->Result(), std::nullopt);
    // rfind() with position 0 can match only at the start, so this is a prefix test and any
    // further detail in the text is ignored.
    EXPECT_EQ(ErrorText(*r).rfind(c.messageStart, 0), 0u) << ErrorText(*r);
  }
}

TEST_F(Http, ASlowServerIsCutOffAtTheTimeOut) {
  auto r = Request(HttpMethod::Get, http.Url("http", "/slow"));
  r->Timeout = 300ms;
  auto begin = std::chrono::steady_clock::now();
  r->Invoke();
  auto took = std::chrono::steady_clock::now() - begin;
  EXPECT_FALSE(r->Done());
  EXPECT_NE(ErrorText(*r).find("Timeout was reached"), std::string::npos) << ErrorText(*r);
  // The server would hold the answer for 20 s; the caller got control back long before.
  EXPECT_LT(took, 10s);
}

TEST_F(Http, AnAnswerOverTheSizeLimitFailsTheRequest) {
  auto r = Request(HttpMethod::Get, http.Url("http", "/huge"));
  // 1u << 20 is 1,048,576, the number the error text must name; the handler's body is twice that.
  r->MaxResponseBytes = 1u << 20;
  r->Invoke();
  EXPECT_FALSE(r->Done());
  EXPECT_NE(ErrorText(*r).find("larger than 1048576 bytes"), std::string::npos) << ErrorText(*r);
}

TEST(Https, AServerWithAnUntrustedCertificateIsRefusedUntilItsAuthorityIsTrusted) {
  Testing::TempDataDir dir;
  const std::string cert = dir.path + "/cert.pem", key = dir.path + "/key.pem";
  const std::string command =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
      "-addext subjectAltName=IP:127.0.0.1,DNS:localhost -keyout " +
      key + " -out " + cert + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << "openssl could not make a test certificate";
  Loopback<httplib::SSLServer> https(cert.c_str(), key.c_str());
  https.server.Get("/hello",
                   [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
  https.Start();
  HttpClient::GlobalInit();
  // A copy, kept so that the process-wide client can be put back as it was.
  const HttpClientSettings original = HttpClient::Shared().Settings();

  auto refused = Request(HttpMethod::Get, https.Url("https", "/hello"));
  refused->Invoke();
  EXPECT_FALSE(refused->Done());
  EXPECT_NE(ErrorText(*refused).find("SSL"), std::string::npos) << ErrorText(*refused);

  HttpClientSettings trusted = original;
  // The certificate is self-signed, so it acts as its own authority.
  trusted.extraCaFile = cert;
  HttpClient::Shared().SetSettings(trusted);
  auto accepted = Request(HttpMethod::Get, https.Url("https", "/hello"));
  EXPECT_EQ(accepted->InvokeAndGet(), std::optional<std::string>("hi"));
  // Later tests in this process share the client. The EXPECT above does not leave the test when it
  // fails, so the settings are restored then as well.
  HttpClient::Shared().SetSettings(original);
  EXPECT_TRUE(accepted->Done()) << ErrorText(*accepted);
}
