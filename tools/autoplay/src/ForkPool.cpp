// Worker processes by fork, results back through a pipe each.
#include "ForkPool.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tavro::autoplay {

// Keeps up to _jobs workers going, waits in poll until a pipe has something, and reads the bytes
// straight into the slot of the worker's job index, so results stay in order whichever worker ends
// first. RunResult crosses the pipe as raw memory, so it must hold no pointers or owning members.
std::vector<RunResult> ForkPool::Run(std::size_t count, const std::function<RunResult(std::size_t)>& job) {
  std::vector<RunResult> results(count);
  struct Worker {
    pid_t pid;
    int fd;
    std::size_t index;
    std::size_t got;
  };
  std::vector<Worker> running;
  std::size_t next = 0;
  // Empties the stdio buffers first, or each child would inherit a copy of unwritten output and
  // might print it again.
  std::fflush(nullptr);
  while (next < count || !running.empty()) {
    while (next < count && static_cast<int>(running.size()) < _jobs) {
      int fds[2];
      if (::pipe(fds) != 0) {
        std::perror("autoplay: pipe");
        return results;
      }
      const pid_t pid = ::fork();
      if (pid < 0) {
        std::perror("autoplay: fork");
        ::close(fds[0]);
        ::close(fds[1]);
        return results;
      }
      if (pid == 0) {
        ::close(fds[0]);
        const RunResult r = job(next);
        const char* p = reinterpret_cast<const char*>(&r);
        std::size_t left = sizeof r;
        while (left > 0) {
          const ssize_t n = ::write(fds[1], p, left);
          if (n <= 0 && errno != EINTR) break;
          if (n > 0) {
            p += n;
            left -= static_cast<std::size_t>(n);
          }
        }
        ::_exit(0);
      }
      ::close(fds[1]);
      // With the write end closed in the parent, later children cannot inherit it, so this
      // worker's exit brings end of file on the read end.
      running.push_back({pid, fds[0], next, 0});
      ++next;
      ++_runs;
    }
    std::vector<pollfd> polls;
    for (const Worker& w : running) polls.push_back({w.fd, POLLIN, 0});
    if (::poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) {
      std::perror("autoplay: poll");
      return results;
    }
    // Erasing moves the next entry into slot i, so i advances only past workers that stay.
    for (std::size_t i = 0; i < running.size();) {
      Worker& w = running[i];
      if (polls[i].revents == 0) {
        ++i;
        continue;
      }
      char* into = reinterpret_cast<char*>(&results[w.index]) + w.got;
      const ssize_t n = ::read(w.fd, into, sizeof(RunResult) - w.got);
      if (n > 0) w.got += static_cast<std::size_t>(n);
      if (n > 0 && w.got < sizeof(RunResult)) {
        ++i;
        continue;
      }
      // An early end of file can leave the slot half filled; resetting it keeps partial bytes from
      // passing for a result.
      if (w.got < sizeof(RunResult)) results[w.index] = RunResult{};
      ::close(w.fd);
      int status = 0;
      ::waitpid(w.pid, &status, 0);
      polls.erase(polls.begin() + static_cast<long>(i));
      running.erase(running.begin() + static_cast<long>(i));
    }
  }
  return results;
}

}  // namespace tavro::autoplay
