// ZSingleton: a process-wide instance made on first read with the type's parameterless constructor.
// Depends on the standard library only.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

namespace Zorvin {

/// Holder of one T for the process. `Instance()` makes the T on first read and gives back the same
/// one afterwards. Any thread: the first creation is guarded, so two threads reading at once get one
/// instance. A constructor that throws propagates to the reader and the next read tries again.
template <class T>
class ZSingleton {
 public:
  /// The one instance (made now when there is none). Any thread.
  static T& Instance() {
    if (T* p = _instance.load(std::memory_order_acquire)) return *p;
    std::lock_guard lock(_mutex);
    if (T* p = _instance.load(std::memory_order_relaxed)) return *p;
    auto made = std::make_unique<T>();
    T* raw = made.release();
    _instance.store(raw, std::memory_order_release);
    return *raw;
  }
  /// Whether the instance was made already. Any thread.
  static bool HasInstance() { return _instance.load(std::memory_order_acquire) != nullptr; }

 protected:
  ZSingleton() = default;
  ~ZSingleton() = default;

 private:
  // Deliberately never freed: singletons live for the process and may be read from worker threads
  // while static destructors run at exit.
  static inline std::atomic<T*> _instance{nullptr};
  static inline std::mutex _mutex;
};

}  // namespace Zorvin
