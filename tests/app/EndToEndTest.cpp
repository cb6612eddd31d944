#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A collector child process on a free loopback port.
class Collector {
 public:
  explicit Collector(const fs::path& db) {
    int fds[2];
    if (pipe(fds) != 0) return;
    _pid = fork();
    if (_pid == 0) {
      dup2(fds[1], STDOUT_FILENO);
      dup2(fds[1], STDERR_FILENO);
      close(fds[0]);
      execl(COLLECTOR_BINARY, COLLECTOR_BINARY, "serve", "--port", "0", "--db", db.c_str(), nullptr);
      _exit(127);
    }
    close(fds[1]);
    FILE* out = fdopen(fds[0], "r");
    std::array<char, 512> line{};
    // The first line names the address: "collector listening on http://127.0.0.1:PORT ...".
    if (out && fgets(line.data(), line.size(), out)) {
      std::smatch m;
      std::string text(line.data());
      if (std::regex_search(text, m, std::regex(R"(http://127\.0\.0\.1:(\d+))")))
        url = "http://127.0.0.1:" + m[1].str();
    }
    _out = out;
  }
  ~Collector() {
    if (_pid > 0) {
      kill(_pid, SIGTERM);
      waitpid(_pid, nullptr, 0);
    }
    if (_out) fclose(_out);
  }
  std::string url;

 private:
  pid_t _pid = -1;
  FILE* _out = nullptr;
};

std::string Capture(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    pclose(p);
  }
  return out;
}

TEST(EndToEnd, AHeadlessRunWithAPauseSendsSessionFlowAndRetentionMessagesToTheCollector) {
  const fs::path dir = fs::temp_directory_path() / ("tavro-e2e-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    Collector collector(dir / "collector.db");
    ASSERT_FALSE(collector.url.empty()) << "the collector did not start";
    std::ofstream(dir / "run.input") << "5s pause\n12s resume\n20s focus-lost\n21s focus-gained\n40s quit\n";
    const std::string run = std::string(TAVRO_BINARY) + " --headless --data-dir " + (dir / "data").string() +
                            " --input " + (dir / "run.input").string() + " --analytics-url " + collector.url +
                            " --config-url " + collector.url + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0);
  }
  const std::string shown = Capture(std::string(COLLECTOR_BINARY) + " show --db " + (dir / "collector.db").string());
  // Session and flow messages go out at once on the single path.
  EXPECT_NE(shown.find("z_sdk_session_data"), std::string::npos) << shown;
  EXPECT_NE(shown.find("z_sdk_flow_data"), std::string::npos) << shown;
  // The retention message rides the 15 s batch flush, which runs on a worker in real time while the
  // headless frames race ahead: it has either arrived or was kept in the data pool at the quit for the
  // next run (at least once, never lost).
  if (shown.find("z_sdk_retention_data") == std::string::npos) {
    std::ifstream poolFile(dir / "data" / "data" / "Sdk" / "Data.txt");
    std::stringstream pool;
    pool << poolFile.rdbuf();
    EXPECT_NE(pool.str().find("ZRetentionLog"), std::string::npos)
        << "the retention message neither arrived nor was kept for the next run:\n"
        << shown;
  }
  fs::remove_all(dir);
}

}  // namespace
