// LogSendService: queue, flush, stop/continue persistence and single-message threads.
#include "sdk/analytics/LogSendService.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "sdk/analytics/PlainLog.h"
#include "sdk/analytics/ZorvinLogs.h"
#include "sdk/core/Actions/ZThreadService.h"
#include "sdk/core/Core/ZGameObj.h"
#include "sdk/core/Data/ZDataPool.h"
#include "sdk/core/Utils/ZExceptions.h"
#include "sdk/core/Utils/ZorvinLog.h"

namespace Zorvin {

namespace {
// Single-message threads still running; never destroyed, so a thread ending during exit is safe.
struct SingleSends {
  std::mutex mutex;
  std::condition_variable done;
  int running = 0;
};
SingleSends& Singles() {
  static auto* singles = new SingleSends();
  return *singles;
}
std::atomic<std::int64_t> gSingleTimeoutMs{kLogRequestTimeout.count()};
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
  ZGameObj::OnGameStop.Add([this](const void*, const EventArgs&) { SaveRequests(); });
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
  waitingQueue.RemoveThrough(entries.back().sequence);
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
      Json stored = Json::parse(*existing);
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
      AnalyticLogger::Instance().Error("Unsent request " + message->Event() + " cannot be stored and is lost: " + e.what());
    }
  }
  pool.Save<Json>(kRequestQueueKey, list);
  AnalyticLogger::Instance().Info("Unsent requests Save success : " + std::to_string(saved) + " requests");
}

void LogSendService::LoadRequests() {
  ZDataPool& pool = ZDataPool::Instance();
  std::optional<Json> stored;
  pool.cache.ComputeIfPresent(kRequestQueueKey, [&](const std::optional<std::string>& text) -> std::optional<std::string> {
    if (!text) return std::string("null");
    try {
      Json parsed = Json::parse(*text);
      if (!parsed.is_null() && !parsed.is_array()) throw JsonReadException("expected a list of messages, found " + std::string(parsed.type_name()));
      if (!parsed.is_null()) stored = std::move(parsed);
    } catch (const std::exception& e) {
      pool.Save<std::string>(kRequestQueueBackupKey, *text);
      AnalyticLogger::Instance().Error(std::string("Unsent requests in \"") + kRequestQueueKey +
                                       "\" do not read and are kept under \"" + kRequestQueueBackupKey + "\": " + e.what());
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
      AnalyticLogger::Instance().Warning(std::string("Unsent request ") + std::to_string(i) + " of \"" + kRequestQueueKey +
                                         "\" is dropped: " + e.what());
    }
  }
  waitingQueue.EnqueueAll(messages);
  AnalyticLogger::Instance().Info("Unsent requests Load success : " + std::to_string(messages.size()) + " requests");
}

void LogSendService::SendSingleOnNewThread(std::shared_ptr<PlainLog> message) {
  if (!message) return;
  {
    std::lock_guard lock(Singles().mutex);
    ++Singles().running;
  }
  std::thread([message = std::move(message)] {
    try {
      DataWrapper wrapper(*message);
      wrapper.timeout = SingleRequestTimeout();
      wrapper.Send();
    } catch (...) {
      AnalyticLogger::Instance().Warning(ExceptionMessage(std::current_exception()));
    }
    std::lock_guard lock(Singles().mutex);
    --Singles().running;
    Singles().done.notify_all();
  }).detach();
}

bool LogSendService::WaitForSingleSends(std::chrono::milliseconds limit) {
  std::unique_lock lock(Singles().mutex);
  return Singles().done.wait_for(lock, limit, [] { return Singles().running == 0; });
}

std::chrono::milliseconds LogSendService::SingleRequestTimeout() {
  return std::chrono::milliseconds(gSingleTimeoutMs.load());
}
void LogSendService::SetSingleRequestTimeout(std::chrono::milliseconds timeout) {
  gSingleTimeoutMs.store(timeout.count());
}

}  // namespace Zorvin
