// Quitting while requests hang: a real process of the SDK posts to a loopback HTTPS port that takes
// connections and never answers the TLS handshake, then quits. The quit ends within a second, every
// SDK thread is joined before exit (no crash, nothing for a sanitizer to report), and what the hung
// requests carried is in the pool file for the next start. TAVRO_QUIT_LOOPS sets the number of runs.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace Testing {
namespace {

namespace fs = std::filesystem;

// The quit's bound: a second. Under ThreadSanitizer every step runs several times slower and the
// tree's test phase runs the heavy app tests beside this one, so there the bound only catches a quit
// that waits for a hanging request (which would take the requests' full timeout); the release run
// holds the second.
#if defined(__SANITIZE_THREAD__)
constexpr long long kQuitBoundMs = 3000;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr long long kQuitBoundMs = 3000;
#else
constexpr long long kQuitBoundMs = 1000;
#endif
#else
constexpr long long kQuitBoundMs = 1000;
#endif

// A loopback port that accepts every connection and never sends a byte.
class HangingPort {
 public:
  HangingPort() {
    _fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(_fd, reinterpret_cast<sockaddr*>(&address), size) == 0 && ::listen(_fd, 64) == 0 &&
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
      port = ntohs(address.sin_port);
    _thread = std::thread([this] {
      while (!_stop) {
        pollfd wait{_fd, POLLIN, 0};
        if (::poll(&wait, 1, 50) == 1) {
          const int peer = ::accept(_fd, nullptr, nullptr);
          if (peer >= 0) _peers.push_back(peer);
        }
      }
    });
  }
  ~HangingPort() {
    _stop = true;
    _thread.join();
    for (int peer : _peers) ::close(peer);
    ::close(_fd);
  }
  int port = 0;

 private:
  int _fd = -1;
  std::atomic<bool> _stop{false};
  std::vector<int> _peers;
  std::thread _thread;
};

std::string RunCommand(const std::string& command, int& status) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    status = -1;
    return out;
  }
  std::array<char, 4096> buffer{};
  while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
  status = pclose(pipe);
  return out;
}

TEST(Quit, WithRequestsHangingTheQuitEndsWithinASecondAndKeepsWhatTheyCarried) {
  HangingPort hanging;
  ASSERT_GT(hanging.port, 0);
  const char* loops = std::getenv("TAVRO_QUIT_LOOPS");
  const int runs = loops ? std::max(1, std::atoi(loops)) : 3;
  long long longest = 0;
  for (int run = 0; run < runs; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const fs::path dir =
        fs::temp_directory_path() / ("sdk-quit-" + std::to_string(getpid()) + "-" + std::to_string(run));
    fs::remove_all(dir);
    fs::create_directories(dir);
    int status = 0;
    const std::string base = "https://127.0.0.1:" + std::to_string(hanging.port);
    const std::string out =
        RunCommand(std::string(SDK_QUIT_RUN_PROGRAM) + " " + dir.string() + " " + base + " 300", status);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << ": " << out;
    const long long quitMs = std::atoll(out.c_str());
    longest = std::max(longest, quitMs);
    EXPECT_LE(quitMs, kQuitBoundMs) << "the quit waited for a request that never ends";

    // The pool file holds the queued messages, the stop's resource sum and both stop-time singles.
    std::ifstream file(dir / "data" / "Sdk" / "Data.txt");
    std::stringstream text;
    text << file.rdbuf();
    const auto pool = nlohmann::json::parse(text.str());
    ASSERT_TRUE(pool.contains("Request_Queue")) << text.str();
    const auto stored = nlohmann::json::parse(pool["Request_Queue"].get<std::string>());
    std::map<std::string, int> kinds;
    for (const auto& m : stored) kinds[m["$type"].get<std::string>()] += 1;
    const std::string ns = "Zorvin.ZorvinAnalytics.Scripts.";
    EXPECT_EQ(kinds[ns + "ZPropertyLog"], 3) << stored.dump();
    EXPECT_EQ(kinds[ns + "ZResourceLog"], 1) << "the stop's sums are stored with the queue";
    EXPECT_EQ(kinds[ns + "ZSessionLog"], 1) << "the session message waits for the next start";
    EXPECT_GE(kinds[ns + "ZFlowLog"], 1);
    fs::remove_all(dir);
  }
  std::printf("%d quits, the longest took %lld ms\n", runs, longest);
}

}  // namespace
}  // namespace Testing
