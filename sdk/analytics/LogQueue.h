// LogQueue: the bounded FIFO of waiting messages. Each message gets a rising sequence number, so a
// flush removes exactly what it sent, whatever a game stop or an overflow removed meanwhile.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "sdk/analytics/IDataLog.h"

namespace Zorvin {

/// A thread-safe queue that holds at most maxSize + 1 messages and drops the oldest beyond that
/// (counted in DroppedCount). Any thread.
class LogQueue {
 public:
  struct Entry {
    std::uint64_t sequence;
    std::shared_ptr<IDataLog> message;
  };
  explicit LogQueue(int maxSize) : maxSize(maxSize) {}

  /// Adds a message at the tail, dropping the oldest while more than maxSize are waiting.
  void Enqueue(std::shared_ptr<IDataLog> message);
  template <class Range>
  void EnqueueAll(const Range& messages) {
    for (const auto& m : messages) Enqueue(m);
  }
  /// A copy of the waiting messages, oldest first, removing nothing.
  std::vector<Entry> Snapshot() const;
  /// Takes every waiting message, oldest first.
  std::vector<std::shared_ptr<IDataLog>> Clear();
  /// Removes the messages up to and including `lastSequence` that are still waiting (all of them were
  /// in the sent snapshot: later messages have higher numbers). Gives back how many were removed.
  std::size_t RemoveThrough(std::uint64_t lastSequence);
  std::size_t Count() const;
  /// Messages dropped by the bound since the process started.
  std::uint64_t DroppedCount() const;

  const int maxSize;

 private:
  mutable std::mutex _mutex;
  std::deque<Entry> _items;
  std::uint64_t _nextSequence = 1;
  std::uint64_t _dropped = 0;
};

}  // namespace Zorvin
