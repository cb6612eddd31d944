// LogSendService: the queue of waiting analytics messages, its 15-second batch flush, the unsent-log
// save at every game stop and load at every continue, and the single-message sends on own threads.
// Depends on the message model, the wrappers, the data pool, actions and the SDK host's events.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

#include "sdk/analytics/LogQueue.h"
#include "sdk/analytics/LogWrappers.h"
#include "sdk/core/Actions/ZAction.h"
#include "sdk/core/Utils/ZSingleton.h"

namespace Zorvin {

class PlainLog;

/// The send service, made on first use (creation schedules the flush, loads stored messages and
/// subscribes to the host's stop and continue events on the main thread).
class LogSendService : public ZSingleton<LogSendService> {
 public:
  /// At most kMaxSize + 1 messages wait; the oldest are dropped beyond that.
  static constexpr int kMaxSize = 100;
  /// Time between the end of one flush and the start of the next.
  static constexpr std::chrono::seconds kFlushInterval{15};
  /// Data-pool key of the unsent messages.
  static constexpr const char* kRequestQueueKey = "Request_Queue";
  /// Where a stored list that does not read at all is kept aside before the key is cleared.
  static constexpr const char* kRequestQueueBackupKey = "Request_Queue_Unreadable";

  LogSendService();

  /// Queues a message. Any thread; the message must not change afterwards.
  void Enqueue(std::shared_ptr<IDataLog> message);
  /// Posts every waiting message as one batch and removes exactly those sent. Throws when the send
  /// fails (the messages stay queued). Worker threads (the flush action).
  void FlushQueue();
  /// Moves the waiting messages into the data pool (the game stop). Main thread.
  void SaveRequests();
  /// Queues the messages stored in the data pool and clears the key (creation and game continue).
  void LoadRequests();

  /// Sends a message at once through the single path on a thread of its own (owned: joined by
  /// JoinSingleSends). The message is first stored with the unsent messages in the data pool, so the
  /// stop's pool write keeps it; it leaves the store when the send succeeds (or the remote switch
  /// holds it back). A failure is logged as an analytics warning and the message stays stored for
  /// the next start. After JoinSingleSends no thread starts and the message only is stored. Any
  /// thread; never waits.
  static void SendSingleOnNewThread(std::shared_ptr<PlainLog> message);
  /// Waits until every single-message thread has finished (tests and shutdown), at most `limit`.
  /// Gives back whether all finished.
  static bool WaitForSingleSends(std::chrono::milliseconds limit);
  /// Joins every single-message thread and starts no more (shutdown, after the sender was
  /// cancelled). Main thread.
  static void JoinSingleSends();
  /// True when messages left the stored list after it was last stored by a stop (sent by a single
  /// send or by a flush in flight meanwhile): the pool file is worth writing again at shutdown.
  static bool StoreChangedSinceStop();

  /// Time-out of each post (60 seconds unless changed).
  void SetRequestTimeout(std::chrono::milliseconds timeout) { _timeoutMs.store(timeout.count()); }
  std::chrono::milliseconds RequestTimeout() const { return std::chrono::milliseconds(_timeoutMs.load()); }
  static std::chrono::milliseconds SingleRequestTimeout();
  static void SetSingleRequestTimeout(std::chrono::milliseconds timeout);

  /// Messages sent by successful flushes since the process started.
  std::uint64_t SentCount() const { return _sent.load(); }
  /// Flushes that failed since the process started.
  std::uint64_t FailedFlushCount() const { return _failedFlushes.load(); }

  LogQueue waitingQueue{kMaxSize};
  std::shared_ptr<RepeatAction> flushing;

 private:
  void Subscribe();
  std::atomic<std::int64_t> _timeoutMs{kLogRequestTimeout.count()};
  std::atomic<std::uint64_t> _sent{0};
  std::atomic<std::uint64_t> _failedFlushes{0};
  std::atomic<std::uint64_t> _reportedDrops{0};
};

}  // namespace Zorvin
