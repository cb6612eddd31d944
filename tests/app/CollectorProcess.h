// The local analytics collector as a child process on a free loopback port, for tests that run the
// program against it. Needs COLLECTOR_BINARY (the collector's path) defined by the test target.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

namespace Testing {

/// Starts `collector serve --port 0 --db <db>` and reads the address it prints first; stops it
/// (SIGTERM, then waits) when destroyed. `url` stays empty when the collector did not start.
class CollectorProcess {
 public:
  explicit CollectorProcess(const std::filesystem::path& db) {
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
  ~CollectorProcess() {
    if (_pid > 0) {
      kill(_pid, SIGTERM);
      waitpid(_pid, nullptr, 0);
    }
    if (_out) fclose(_out);
  }
  CollectorProcess(const CollectorProcess&) = delete;
  CollectorProcess& operator=(const CollectorProcess&) = delete;

  /// The collector's base address, e.g. "http://127.0.0.1:40123".
  std::string url;

 private:
  pid_t _pid = -1;
  FILE* _out = nullptr;
};

/// What a shell command prints on its standard output.
inline std::string CaptureOutput(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    pclose(p);
  }
  return out;
}

}  // namespace Testing
