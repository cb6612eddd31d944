// LogQueue: bounded FIFO with sequence numbers.
#include "sdk/analytics/LogQueue.h"

namespace Zorvin {

void LogQueue::Enqueue(std::shared_ptr<IDataLog> message) {
  std::lock_guard lock(_mutex);
  // The count test, the drop and the add happen under one lock, so the bound holds under concurrency.
  while (_items.size() > static_cast<std::size_t>(maxSize < 0 ? 0 : maxSize)) {
    _items.pop_front();
    ++_dropped;
  }
  _items.push_back(Entry{_nextSequence++, std::move(message)});
}

std::vector<LogQueue::Entry> LogQueue::Snapshot() const {
  std::lock_guard lock(_mutex);
  return {_items.begin(), _items.end()};
}

std::vector<std::shared_ptr<IDataLog>> LogQueue::Clear() {
  std::lock_guard lock(_mutex);
  std::vector<std::shared_ptr<IDataLog>> out;
  out.reserve(_items.size());
  for (auto& e : _items) out.push_back(std::move(e.message));
  _items.clear();
  return out;
}

std::size_t LogQueue::RemoveThrough(std::uint64_t lastSequence) {
  std::lock_guard lock(_mutex);
  std::size_t removed = 0;
  while (!_items.empty() && _items.front().sequence <= lastSequence) {
    _items.pop_front();
    ++removed;
  }
  return removed;
}

std::size_t LogQueue::Count() const {
  std::lock_guard lock(_mutex);
  return _items.size();
}

std::uint64_t LogQueue::DroppedCount() const {
  std::lock_guard lock(_mutex);
  return _dropped;
}

}  // namespace Zorvin
