// Worker threads with a growing count and a joinable shutdown.
#include "sdk/core/Actions/ZThreadPool.h"

#include <algorithm>

#include "sdk/core/Utils/ZorvinLog.h"

namespace Zorvin {

ZThreadPool::ZThreadPool(std::size_t minThreads, std::size_t maxThreads)
    : _maxThreads(std::max<std::size_t>(1, std::max(minThreads, maxThreads))) {
  std::lock_guard lock(_mutex);
  for (std::size_t i = 0; i < std::max<std::size_t>(1, minThreads); ++i) _threads.emplace_back([this] { WorkerLoop(); });
}

ZThreadPool::~ZThreadPool() { Shutdown(); }

ZThreadPool& ZThreadPool::Shared() {
  static ZThreadPool* pool = [] {
    std::size_t cores = std::max(2u, std::thread::hardware_concurrency());
    return new ZThreadPool(2, std::min<std::size_t>(32, cores * 2));
  }();
  return *pool;
}

void ZThreadPool::Submit(std::function<void()> task) {
  std::lock_guard lock(_mutex);
  if (_stopping) return;
  _tasks.push_back(std::move(task));
  if (_idle < _tasks.size() && _threads.size() < _maxThreads) _threads.emplace_back([this] { WorkerLoop(); });
  _wake.notify_one();
}

void ZThreadPool::Shutdown() {
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
    threads.swap(_threads);
  }
  _wake.notify_all();
  for (auto& t : threads)
    if (t.joinable() && t.get_id() != std::this_thread::get_id()) t.join();
  for (auto& t : threads)
    if (t.joinable()) t.detach();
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
      if (_tasks.empty()) return;  // stopping and drained
      task = std::move(_tasks.front());
      _tasks.pop_front();
    }
    try {
      task();
    } catch (...) {
      CoreLogger::Instance().Error(std::current_exception());
    }
  }
}

}  // namespace Zorvin
