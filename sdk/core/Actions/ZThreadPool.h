// ZThreadPool: the worker threads that run scheduled actions. Depends on the standard library only.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Zorvin {

/// A pool of worker threads. It starts with `minThreads` workers and adds one (up to `maxThreads`)
/// whenever work arrives while every worker is busy, so blocking HTTP calls on some workers do not
/// hold back the others. Tasks that throw are logged on the core error channel. Any thread.
class ZThreadPool {
 public:
  ZThreadPool(std::size_t minThreads, std::size_t maxThreads);
  ~ZThreadPool();
  ZThreadPool(const ZThreadPool&) = delete;
  ZThreadPool& operator=(const ZThreadPool&) = delete;

  /// The process's pool used by the action scheduler (made on first use, never destroyed; call
  /// Shutdown before exit to let running work finish).
  static ZThreadPool& Shared();

  /// Queues a task for a worker. Ignored after Shutdown.
  void Submit(std::function<void()> task);
  /// Stops taking work, lets queued and running tasks finish, and joins every worker.
  void Shutdown();
  /// Stops taking work and gives queued and running tasks up to `grace` to finish; if some are still
  /// running then, calls `late` (the caller cancels what they wait for, so they end soon), and joins
  /// every worker either way. Gives back whether everything finished within `grace`.
  bool Shutdown(std::chrono::milliseconds grace, const std::function<void()>& late);
  /// Number of worker threads started so far.
  std::size_t ThreadCount() const;

 private:
  void WorkerLoop();

  mutable std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<std::function<void()>> _tasks;
  std::vector<std::thread> _threads;
  std::condition_variable _exited;
  std::size_t _idle = 0;
  std::size_t _running = 0;  ///< workers whose loop has not returned
  std::size_t _maxThreads;
  bool _stopping = false;
};

}  // namespace Zorvin
