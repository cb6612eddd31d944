// The snapshot processes: commands in, forked copies out, results back, over one socket pair each.
#include "SnapshotTree.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <type_traits>

namespace tavro::autoplay {
namespace {

constexpr int kMaxSegments = 4096;

/// Tool to snapshot: play these segments in a copy of yourself.
struct Command {
  std::int32_t token = 0;
  std::int32_t keep = 1;
  std::int32_t count = 0;
  Segment segments[kMaxSegments];
};

/// Copy to tool: the run's result, and whether the copy now waits as the longer plan's snapshot.
/// The root sends one after building the level (`goesOn` 1: it serves; `status` why not).
struct Report {
  RunResult result;
  std::int32_t goesOn = 0;
  std::int32_t status = 0;  ///< root only: 0 serving, 1 the level was refused, 2 a thread is running
};

static_assert(std::is_trivially_copyable_v<Command> && std::is_trivially_copyable_v<Report>);

bool SendPacket(int fd, const void* data, std::size_t size) {
  for (;;) {
    const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n == static_cast<ssize_t>(size)) return true;
    if (n < 0 && errno == EINTR) continue;
    return false;
  }
}

/// One whole packet of exactly `size` bytes; false at the end of the stream or on a short packet.
bool ReceivePacket(int fd, void* data, std::size_t size) {
  for (;;) {
    const ssize_t n = ::recv(fd, data, size, 0);
    if (n == static_cast<ssize_t>(size)) return true;
    if (n < 0 && errno == EINTR) continue;
    return false;
  }
}

std::size_t CommandSize(const Command& c) {
  return offsetof(Command, segments) + static_cast<std::size_t>(c.count) * sizeof(Segment);
}

bool ReceiveCommand(int fd, Command& c) {
  for (;;) {
    const ssize_t n = ::recv(fd, &c, sizeof c, 0);
    if (n < 0 && errno == EINTR) continue;
    return n >= static_cast<ssize_t>(offsetof(Command, segments)) && c.count >= 0 && c.count <= kMaxSegments &&
           static_cast<std::size_t>(n) == CommandSize(c);
  }
}

/// A token with a descriptor attached (none when `fd` < 0).
bool SendDescriptor(int sock, std::int32_t token, int fd) {
  iovec iov{&token, sizeof token};
  msghdr msg{};
  msg.msg_iov = &iov;
  msg.msg_iovlen = 1;
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  if (fd >= 0) {
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&msg);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(c), &fd, sizeof fd);
  }
  for (;;) {
    const ssize_t n = ::sendmsg(sock, &msg, MSG_NOSIGNAL);
    if (n == static_cast<ssize_t>(sizeof token)) return true;
    if (n < 0 && errno == EINTR) continue;
    return false;
  }
}

bool ReceiveDescriptor(int sock, std::int32_t& token, int& fd) {
  fd = -1;
  iovec iov{&token, sizeof token};
  msghdr msg{};
  msg.msg_iov = &iov;
  msg.msg_iovlen = 1;
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  msg.msg_control = control;
  msg.msg_controllen = sizeof control;
  ssize_t n;
  do n = ::recvmsg(sock, &msg, MSG_CMSG_CLOEXEC);
  while (n < 0 && errno == EINTR);
  if (n != static_cast<ssize_t>(sizeof token)) return false;
  for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c))
    if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) std::memcpy(&fd, CMSG_DATA(c), sizeof fd);
  return true;
}

/// Threads of this process (1 when it is single-threaded; 0 when it cannot tell).
int ThreadCount() {
  std::error_code ec;
  int n = 0;
  for (auto it = std::filesystem::directory_iterator("/proc/self/task", ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    ++n;
  return n;
}

/// Plays the command's segments after `plan` in this process (a fresh copy of a snapshot) and reports
/// on `sock`: the whole run's result (the plan's end frame and the settle time played), or, to keep,
/// that the copy waits at the frame before the plan's end (the end frame releases the buttons a
/// further segment may hold on). Returns true when this process now waits as the longer plan's
/// snapshot.
bool PlayCopy(int sock, LiveRun& run, Plan& plan, const Command& c, int settleFrames) {
  for (int i = 0; i < c.count; ++i) plan.push_back(c.segments[i]);
  const long long end = PlanEnd(plan);
  run.SetInput(ToEvents(plan), end);
  run.PlayTo(c.keep ? end - 1 : end + settleFrames, true);
  Report report;
  report.goesOn = c.keep && !run.ended() ? 1 : 0;
  if (report.goesOn)
    report.result.loaded = true;
  else
    report.result = run.Result();
  return SendPacket(sock, &report, sizeof report) && report.goesOn;
}

/// A snapshot's life: wait for commands, fork a copy per command and hand the tool the copy's end of
/// a new socket pair. The copy plays and, kept, serves in turn. Returns (in the root only) when the
/// tool closes the root's socket; every other process ends here.
void Serve(int sock, LiveRun& run, int settleFrames) {
  bool isRoot = true;
  Plan plan;
  for (;;) {
    static Command c;
    if (!ReceiveCommand(sock, c)) break;
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) {
      if (!SendDescriptor(sock, c.token, -1)) break;
      continue;
    }
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(sock);
      ::close(pair[0]);
      sock = pair[1];
      isRoot = false;
      if (!PlayCopy(sock, run, plan, c, settleFrames)) ::_exit(0);
      continue;
    }
    ::close(pair[1]);
    const bool sent = SendDescriptor(sock, c.token, pid < 0 ? -1 : pair[0]);
    ::close(pair[0]);
    if (!sent) break;
  }
  ::close(sock);
  if (!isRoot) ::_exit(0);
}

}  // namespace

SnapshotTree::SnapshotTree(const std::string& map, int jobs, int settleFrames) : _jobs(jobs < 1 ? 1 : jobs) {
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) {
    _error = std::string("socketpair: ") + std::strerror(errno);
    return;
  }
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    _error = std::string("fork: ") + std::strerror(errno);
    ::close(pair[0]);
    ::close(pair[1]);
    return;
  }
  if (pid == 0) {
    ::close(pair[0]);
    // Every process of the tree ends up a child of the root (orphans come here) and none is left
    // a zombie.
#ifdef __linux__
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
#endif
    std::signal(SIGCHLD, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    {
      LiveRun run;
      Report hello;
      const bool built = run.Start(map);
      // A fork copies only the thread that forks: a level that had started a thread (a timer, a
      // download) would not play on alike in a copy.
      const int threads = ThreadCount();
      hello.status = !built ? 1 : threads > 1 ? 2 : 0;
      hello.goesOn = hello.status == 0 ? 1 : 0;
      hello.result.frames = threads;
      if (SendPacket(pair[1], &hello, sizeof hello) && hello.goesOn) Serve(pair[1], run, settleFrames);
      ::close(pair[1]);
      // Every copy ends once its socket closes; wait for them before the level's store goes.
      while (::waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
      }
    }
    ::_exit(0);
  }
  ::close(pair[1]);
  _rootPid = pid;
  Report hello;
  if (!ReceivePacket(pair[0], &hello, sizeof hello)) {
    _error = map + ": the level's process ended before it was built";
  } else if (hello.status == 1) {
    _error = map + ": the level was refused";
  } else if (hello.status == 2) {
    _error = map + ": the built level runs " + std::to_string(hello.result.frames) +
             " threads; a forked copy would not play on alike";
  } else {
    _ok = true;
  }
  _nodes[kRoot].fd = pair[0];
}

SnapshotTree::~SnapshotTree() {
  for (auto& [id, node] : _nodes)
    if (node.fd >= 0) ::close(node.fd);
  _nodes.clear();
  if (_rootPid > 0) {
    int status = 0;
    while (::waitpid(_rootPid, &status, 0) < 0 && errno == EINTR) {
    }
  }
}

void SnapshotTree::Drop(Id id) {
  if (id == kRoot) return;
  auto it = _nodes.find(id);
  if (it == _nodes.end()) return;
  ::close(it->second.fd);
  _nodes.erase(it);
}

void SnapshotTree::Extend(const std::vector<Request>& requests, const std::function<void(std::size_t, Reply&)>& done) {
  const std::size_t count = requests.size();
  std::size_t next = 0, finished = 0;
  int inFlight = 0;
  std::map<int, std::deque<std::size_t>> forking;  // snapshot socket -> requests sent, in order
  std::map<int, std::size_t> playing;              // copy socket -> request
  auto fail = [&](std::size_t i) {
    Reply r;
    done(i, r);
    ++finished;
  };
  // Sent in turns over the snapshots asked, so that the forks of one snapshot (it makes them one
  // after the other) overlap with the others'.
  std::vector<std::size_t> order;
  {
    std::map<Id, std::vector<std::size_t>> byFrom;
    for (std::size_t i = 0; i < count; ++i) byFrom[requests[i].from].push_back(i);
    for (std::size_t round = 0; order.size() < count; ++round)
      for (const auto& [from, list] : byFrom)
        if (round < list.size()) order.push_back(list[round]);
  }
  while (finished < count) {
    while (inFlight < _jobs && next < count) {
      const std::size_t i = order[next++];
      const Request& q = requests[i];
      auto node = _nodes.find(q.from);
      if (!_ok || node == _nodes.end() || q.segments.empty() ||
          q.segments.size() > static_cast<std::size_t>(kMaxSegments)) {
        fail(i);
        continue;
      }
      static Command c;
      c.token = static_cast<std::int32_t>(i);
      c.keep = q.keep ? 1 : 0;
      c.count = static_cast<std::int32_t>(q.segments.size());
      for (std::size_t k = 0; k < q.segments.size(); ++k) c.segments[k] = q.segments[k];
      if (!SendPacket(node->second.fd, &c, CommandSize(c))) {
        fail(i);
        continue;
      }
      forking[node->second.fd].push_back(i);
      ++inFlight;
      ++_runs;
    }
    if (finished >= count) break;
    std::vector<pollfd> polls;
    for (const auto& [fd, queue] : forking)
      if (!queue.empty()) polls.push_back({fd, POLLIN, 0});
    const std::size_t copies = polls.size();
    for (const auto& [fd, index] : playing) polls.push_back({fd, POLLIN, 0});
    if (polls.empty()) break;
    if (::poll(polls.data(), polls.size(), -1) < 0) {
      if (errno == EINTR) continue;
      std::perror("autoplay: poll");
      break;
    }
    for (std::size_t p = 0; p < polls.size(); ++p) {
      if (polls[p].revents == 0) continue;
      const int fd = polls[p].fd;
      if (p < copies) {
        std::deque<std::size_t>& queue = forking[fd];
        std::int32_t token = -1;
        int copy = -1;
        if (!ReceiveDescriptor(fd, token, copy)) {
          // The snapshot's process is gone: none of its copies comes.
          while (!queue.empty()) {
            --inFlight;
            fail(queue.front());
            queue.pop_front();
          }
          for (auto it = _nodes.begin(); it != _nodes.end(); ++it)
            if (it->second.fd == fd && it->first != kRoot) {
              ::close(fd);
              _nodes.erase(it);
              break;
            }
          continue;
        }
        if (queue.empty()) continue;
        const std::size_t i = queue.front();
        queue.pop_front();
        if (copy < 0 || token != static_cast<std::int32_t>(i)) {
          if (copy >= 0) ::close(copy);
          --inFlight;
          fail(i);
          continue;
        }
        playing[copy] = i;
      } else {
        const std::size_t i = playing[fd];
        playing.erase(fd);
        --inFlight;
        Report report;
        Reply reply;
        if (ReceivePacket(fd, &report, sizeof report)) {
          reply.result = report.result;
          if (report.goesOn) {
            reply.snapshot = _nextId++;
            _nodes[reply.snapshot].fd = fd;
          }
        }
        if (reply.snapshot < 0) ::close(fd);
        done(i, reply);
        ++finished;
      }
    }
  }
}

}  // namespace tavro::autoplay
