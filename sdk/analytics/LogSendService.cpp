// LogSendService: queue, flush, stop/continue persistence and single-message threads.
#include "sdk/analytics/LogSendService.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "sdk/analytics/PlainLog.h"
#include "sdk/analytics/ResourceCounter.h"
#include "sdk/analytics/ZorvinLogs.h"
#include "sdk/core/Actions/ZThreadService.h"
#include "sdk/core/Core/ZGameObj.h"
#include "sdk/core/Data/ZDataPool.h"
#include "sdk/core/Utils/ZExceptions.h"
#include "sdk/core/Utils/ZorvinLog.h"

namespace Zorvin {

namespace {
// Single-message threads: owned here and joined at shutdown (never destroyed, so the registry is
// there for as long as any thread of it runs).
struct SingleSends {
  std::mutex mutex;
  std::condition_variable done;
  int running = 0;
  bool closed = false;
  // Each thread with its "finished" mark; finished ones are joined when the next one starts.
  std::vector<std::pair<std::thread, std::shared_ptr<std::atomic<bool>>>> threads;
};
SingleSends& Singles() {
  static auto* singles = new SingleSends();
  return *singles;
}
// Joins the threads that have finished (their last step is the mark; the join is immediate). Under
// the registry's lock.
void JoinFinished(SingleSends& singles) {
  for (auto it = singles.threads.begin(); it != singles.threads.end();) {
    if (it->second->load()) {
      it->first.join();
      it = singles.threads.erase(it);
    } else {
      ++it;
    }
  }
}
std::atomic<std::int64_t> gSingleTimeoutMs{kLogRequestTimeout.count()};
std::atomic<bool> gStoreChangedSinceStop{false};

// The stored list of unsent messages as JSON: empty when absent or null, nullopt when it does not
// read as a list.
std::optional<Json> StoredList(const std::optional<std::string>& text) {
  if (!text) return Json::array();
  try {
    Json stored = ParseOutsideJson(*text);
    if (stored.is_null()) return Json::array();
    if (stored.is_array()) return stored;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

// Adds one message's stored form to the unsent messages in the pool, after those stored before it.
void StoreUnsent(const Json& entry) {
  ZDataPool& pool = ZDataPool::Instance();
  std::optional<std::string> unreadable;
  pool.cache.Compute(LogSendService::kRequestQueueKey,
                     [&](bool has, std::optional<std::string> text) -> std::optional<std::string> {
                       std::optional<Json> list = has ? StoredList(text) : std::optional<Json>(Json::array());
                       if (!list) {
                         unreadable = text;
                         list = Json::array();
                       }
                       list->push_back(entry);
                       return list->dump();
                     });
  // A text that does not read is kept aside, as a stop keeps it.
  if (unreadable) pool.Save<std::string>(LogSendService::kRequestQueueBackupKey, *unreadable);
}

// Takes the given stored forms out of the pool's unsent messages (each once); true when any left.
bool RemoveStored(const std::vector<Json>& entries) {
  if (entries.empty()) return false;
  bool removed = false;
  ZDataPool::Instance().cache.ComputeIfPresent(
      LogSendService::kRequestQueueKey, [&](const std::optional<std::string>& text) -> std::optional<std::string> {
        std::optional<Json> list = StoredList(text);
        if (!list || !text) return text;
        for (const Json& entry : entries) {
          for (auto it = list->begin(); it != list->end(); ++it) {
            if (*it == entry) {
              list->erase(it);
              removed = true;
              break;
            }
          }
        }
        return removed ? list->dump() : *text;
      });
  if (removed) gStoreChangedSinceStop.store(true);
  return removed;
}
}  // namespace

LogSendService::LogSendService() {
  RegisterLogKinds();
  flushing = std::make_shared<RepeatAction>([this] { FlushQueue(); },
                                            std::chrono::duration_cast<std::chrono::milliseconds>(kFlushInterval));
  flushing->Schedule();
  LoadRequests();
  // Host events are main-thread only: a first use on a worker subscribes on a later frame.
  if (!ZThreadService::MainThreadId() || ZThreadService::IsMainThread()) {
    Subscribe();
  } else {
    std::make_shared<MainThreadAction>([this] { Subscribe(); })->Invoke();
  }
}

void LogSendService::Subscribe() {
  // The resource sums become messages before the queue is stored, whatever the order the services
  // were made in, so the stop's sums are stored with the rest.
  ZGameObj::OnGameStop.Add([this](const void*, const EventArgs&) {
    if (ResourceCounter::HasInstance()) ResourceCounter::Instance().FlushCountMap();
    SaveRequests();
  });
  ZGameObj::OnGameContinue.Add([this](const void*, const EventArgs&) { LoadRequests(); });
}

void LogSendService::Enqueue(std::shared_ptr<IDataLog> message) {
  if (message) waitingQueue.Enqueue(std::move(message));
}

void LogSendService::FlushQueue() {
  const auto& log = AnalyticLogger::Instance();
  const std::uint64_t dropped = waitingQueue.DroppedCount();
  if (const std::uint64_t before = _reportedDrops.exchange(dropped); dropped > before)
    log.Warning(std::to_string(dropped - before) + " requests were dropped from the full queue (" +
                std::to_string(dropped) + " in total)");
  const std::vector<LogQueue::Entry> entries = waitingQueue.Snapshot();
  if (!entries.empty()) log.Info(std::to_string(entries.size()) + " requests is waiting in the main execute queue");
  if (entries.empty()) return;
  std::vector<std::shared_ptr<IDataLog>> list;
  list.reserve(entries.size());
  for (const auto& e : entries) list.push_back(e.message);
  MessageBatch batch(std::move(list));
  batch.timeout = RequestTimeout();
  try {
    batch.Send();
  } catch (...) {
    ++_failedFlushes;
    log.Warning("Flush of " + std::to_string(entries.size()) +
                " requests failed, they stay queued: " + ExceptionMessage(std::current_exception()));
    throw;
  }
  log.Info(std::to_string(entries.size()) + " requests has been sent successfully");
  // Only what this batch held: a stop or an overflow may have removed some of it meanwhile.
  const std::size_t removed = waitingQueue.RemoveThrough(entries.back().sequence);
  if (removed < entries.size()) {
    // A stop stored some of them while the post was in flight: they went out, so they leave the store.
    std::vector<Json> sent;
    for (const auto& e : entries) {
      try {
        sent.push_back(Json(e.message));
      } catch (const std::exception&) {
      }
    }
    RemoveStored(sent);
  }
  _sent += entries.size();
}

void LogSendService::SaveRequests() {
  std::vector<std::shared_ptr<IDataLog>> drained = waitingQueue.Clear();
  ZDataPool& pool = ZDataPool::Instance();
  Json list = Json::array();
  // Messages stored earlier and not loaded yet are kept in front of the new ones.
  std::optional<std::string> existing;
  if (pool.cache.TryGetValue(kRequestQueueKey, existing) && existing) {
    try {
      Json stored = ParseOutsideJson(*existing);
      if (stored.is_array()) list = std::move(stored);
    } catch (const std::exception&) {
      pool.Save<std::string>(kRequestQueueBackupKey, *existing);
    }
  }
  std::size_t saved = 0;
  for (const auto& message : drained) {
    try {
      list.push_back(Json(message));
      ++saved;
    } catch (const std::exception& e) {
      AnalyticLogger::Instance().Error("Unsent request " + message->Event() +
                                       " cannot be stored and is lost: " + e.what());
    }
  }
  pool.Save<Json>(kRequestQueueKey, list);
  gStoreChangedSinceStop.store(false);
  AnalyticLogger::Instance().Info("Unsent requests Save success : " + std::to_string(saved) + " requests");
}

void LogSendService::LoadRequests() {
  ZDataPool& pool = ZDataPool::Instance();
  std::optional<Json> stored;
  pool.cache.ComputeIfPresent(
      kRequestQueueKey, [&](const std::optional<std::string>& text) -> std::optional<std::string> {
        if (!text) return std::string("null");
        try {
          Json parsed = ParseOutsideJson(*text);
          if (!parsed.is_null() && !parsed.is_array())
            throw JsonReadException("expected a list of messages, found " + std::string(parsed.type_name()));
          if (!parsed.is_null()) stored = std::move(parsed);
        } catch (const std::exception& e) {
          pool.Save<std::string>(kRequestQueueBackupKey, *text);
          AnalyticLogger::Instance().Error(std::string("Unsent requests in \"") + kRequestQueueKey +
                                           "\" do not read and are kept under \"" + kRequestQueueBackupKey +
                                           "\": " + e.what());
        }
        return std::string("null");
      });
  if (!stored) return;
  std::vector<std::shared_ptr<IDataLog>> messages;
  for (std::size_t i = 0; i < stored->size(); ++i) {
    try {
      auto message = JsonUtil::FromJsonValue<std::shared_ptr<IDataLog>>((*stored)[i]);
      if (message) messages.push_back(std::move(message));
    } catch (const std::exception& e) {
      AnalyticLogger::Instance().Warning(std::string("Unsent request ") + std::to_string(i) + " of \"" +
                                         kRequestQueueKey + "\" is dropped: " + e.what());
    }
  }
  waitingQueue.EnqueueAll(messages);
  AnalyticLogger::Instance().Info("Unsent requests Load success : " + std::to_string(messages.size()) + " requests");
}

void LogSendService::SendSingleOnNewThread(std::shared_ptr<PlainLog> message) {
  if (!message) return;
  Json entry;
  try {
    entry = Json(std::static_pointer_cast<IDataLog>(message));
    StoreUnsent(entry);
  } catch (const std::exception& e) {
    AnalyticLogger::Instance().Error("Request " + message->Event() + " cannot be stored: " + e.what());
    entry = nullptr;
  }
  SingleSends& singles = Singles();
  std::lock_guard lock(singles.mutex);
  if (singles.closed) return;  // shutting down: it waits in the store for the next start
  JoinFinished(singles);
  ++singles.running;
  auto finished = std::make_shared<std::atomic<bool>>(false);
  std::thread thread([message = std::move(message), entry = std::move(entry), finished] {
    try {
      DataWrapper wrapper(*message);
      wrapper.timeout = SingleRequestTimeout();
      wrapper.Send();
      if (!entry.is_null()) RemoveStored({entry});
    } catch (...) {
      AnalyticLogger::Instance().Warning(ExceptionMessage(std::current_exception()));
    }
    std::lock_guard lock(Singles().mutex);
    --Singles().running;
    finished->store(true);
    Singles().done.notify_all();
  });
  singles.threads.emplace_back(std::move(thread), std::move(finished));
}

bool LogSendService::WaitForSingleSends(std::chrono::milliseconds limit) {
  std::unique_lock lock(Singles().mutex);
  const bool all = Singles().done.wait_for(lock, limit, [] { return Singles().running == 0; });
  JoinFinished(Singles());
  return all;
}

void LogSendService::JoinSingleSends() {
  std::vector<std::pair<std::thread, std::shared_ptr<std::atomic<bool>>>> threads;
  {
    std::lock_guard lock(Singles().mutex);
    Singles().closed = true;
    threads.swap(Singles().threads);
  }
  for (auto& t : threads)
    if (t.first.joinable()) t.first.join();
}

bool LogSendService::StoreChangedSinceStop() { return gStoreChangedSinceStop.load(); }

std::chrono::milliseconds LogSendService::SingleRequestTimeout() {
  return std::chrono::milliseconds(gSingleTimeoutMs.load());
}
void LogSendService::SetSingleRequestTimeout(std::chrono::milliseconds timeout) {
  gSingleTimeoutMs.store(timeout.count());
}

}  // namespace Zorvin
