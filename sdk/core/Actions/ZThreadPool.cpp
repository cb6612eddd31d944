// Worker threads with a growing count and a joinable shutdown.
#include "sdk/core/Actions/ZThreadPool.h"

#include <algorithm>

#include "sdk/core/Utils/ZorvinLog.h"

namespace Zorvin {

// The limits are corrected, not rejected: (0, 0) gives one worker and a maximum of one, and (4, 2)
// raises the maximum to 4.
ZThreadPool::ZThreadPool(std::size_t minThreads, std::size_t maxThreads)
    : _maxThreads(std::max<std::size_t>(1, std::max(minThreads, maxThreads))) {
  std::lock_guard lock(_mutex);
  for (std::size_t i = 0; i < std::max<std::size_t>(1, minThreads); ++i) {
    // Counted by the starter, not by the new thread, so Shutdown also waits for a worker that has
    // not reached its loop yet.
    ++_running;
    _threads.emplace_back([this] { WorkerLoop(); });
  }
}

ZThreadPool::~ZThreadPool() { Shutdown(); }

ZThreadPool& ZThreadPool::Shared() {
  static ZThreadPool* pool = [] {
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 2. With 4
    // cores the maximum is 8 workers; from 16 cores on it stays at 32.
    std::size_t cores = std::max(2u, std::thread::hardware_concurrency());
    return new ZThreadPool(2, std::min<std::size_t>(32, cores * 2));
  }();
  return *pool;
}

void ZThreadPool::Submit(std::function<void()> task) {
  std::lock_guard lock(_mutex);
  if (_stopping) return;
  _tasks.push_back(std::move(task));
  // The queue already includes the new task. With one idle worker and two queued tasks, 1 < 2
  // starts another thread; testing for zero idle workers would miss this, as a notified worker
  // counts as idle until it retakes the mutex.
  if (_idle < _tasks.size() && _threads.size() < _maxThreads) {
    ++_running;
    _threads.emplace_back([this] { WorkerLoop(); });
  }
  _wake.notify_one();
}

void ZThreadPool::Shutdown() { Shutdown(std::chrono::milliseconds::max(), {}); }

bool ZThreadPool::Shutdown(std::chrono::milliseconds grace, const std::function<void()>& late) {
  bool finished = true;
  {
    std::unique_lock lock(_mutex);
    _stopping = true;
    _wake.notify_all();
    // A worker that shuts the pool down does not wait for itself.
    const auto others = [this] {
      for (const auto& t : _threads)
        if (t.get_id() == std::this_thread::get_id()) return _running <= 1;
      return _running == 0;
    };
    // The unlimited case needs a plain wait, because wait_for would add the maximum duration to
    // the current time and overflow.
    if (grace == std::chrono::milliseconds::max()) {
      _exited.wait(lock, others);
    } else {
      finished = _exited.wait_for(lock, grace, others);
    }
  }
  // Called without the mutex, which workers need in order to finish and leave their loops.
  if (!finished && late) late();
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
    // Taking the threads out under the lock means that each one is joined by a single Shutdown
    // call; the joins then run unlocked so workers can exit.
    threads.swap(_threads);
  }
  _wake.notify_all();
  for (auto& t : threads)
    if (t.joinable() && t.get_id() != std::this_thread::get_id()) t.join();
  // Only the calling worker's own thread can still be joinable here. It cannot join itself, and
  // destroying a joinable std::thread would terminate the process.
  for (auto& t : threads)
    if (t.joinable()) t.detach();
  return finished;
}

std::size_t ZThreadPool::ThreadCount() const {
  std::lock_guard lock(_mutex);
  return _threads.size();
}

void ZThreadPool::WorkerLoop() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(_mutex);
      ++_idle;
      _wake.wait(lock, [this] { return _stopping || !_tasks.empty(); });
      --_idle;
      // Stopping alone does not end a worker: it keeps taking tasks until the queue is empty.
      if (_tasks.empty()) {  // stopping and drained
        --_running;
        _exited.notify_all();
        return;
      }
      task = std::move(_tasks.front());
      _tasks.pop_front();
    }
    // Runs with the mutex released, so a task may call Submit. An exception leaving the thread's
    // function would end the process, so it is caught here.
    try {
      task();
    } catch (...) {
      CoreLogger::Instance().Error(std::current_exception());
    }
  }
}

}  // namespace Zorvin
