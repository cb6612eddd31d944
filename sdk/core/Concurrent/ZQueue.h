// ZQueue and ZLimitQueue: a thread-safe FIFO queue with bulk operations, and a bounded variant that
// drops its oldest item. Depends on the standard library only.
#pragma once

#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace Zorvin {

/// A thread-safe unbounded FIFO queue. Any thread.
template <class T>
class ZQueue {
 public:
  ZQueue() = default;
  virtual ~ZQueue() = default;
  ZQueue(const ZQueue&) = delete;
  ZQueue& operator=(const ZQueue&) = delete;

  /// Adds an item at the tail.
  virtual void Enqueue(T item) { PushBack(std::move(item)); }
  /// Takes the oldest item when there is one.
  bool TryDequeue(T& item) {
    std::lock_guard lock(_mutex);
    if (_items.empty()) return false;
    item = std::move(_items.front());
    _items.pop_front();
    return true;
  }
  /// The number of items right now.
  std::size_t Count() const {
    std::lock_guard lock(_mutex);
    return _items.size();
  }
  /// Takes every item, oldest first, by dequeueing until the queue is empty.
  std::vector<T> Clear() {
    std::vector<T> drained;
    T item{};
    while (TryDequeue(item)) drained.push_back(std::move(item));
    return drained;
  }
  /// Enqueues each item in order (through Enqueue, so a bounded queue applies its bound).
  template <class Range>
  void EnqueueAll(Range&& items) {
    for (auto& item : items) Enqueue(item);
  }

 protected:
  void PushBack(T item) {
    std::lock_guard lock(_mutex);
    _items.push_back(std::move(item));
  }

 private:
  mutable std::mutex _mutex;
  std::deque<T> _items;
};

/// A ZQueue that drops its oldest item when an Enqueue finds more than `maxSize` items: it therefore
/// settles at maxSize + 1 items. The count test, the drop and the enqueue are separate steps, so under
/// concurrent enqueues the bound may be passed briefly. Any thread.
template <class T>
class ZLimitQueue : public ZQueue<T> {
 public:
  explicit ZLimitQueue(int maxSize) : maxSize(maxSize) {}
  void Enqueue(T item) override {
    if (this->Count() > static_cast<std::size_t>(maxSize < 0 ? 0 : maxSize)) {
      T oldest{};
      this->TryDequeue(oldest);
    }
    this->PushBack(std::move(item));
  }
  const int maxSize;
};

}  // namespace Zorvin
