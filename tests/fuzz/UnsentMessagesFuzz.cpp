// The unsent-message list (the data pool's "Request_Queue"): any stored text is taken into the send
// queue message by message (a list that does not read is kept aside, a message that does not read is
// dropped) and every message taken can be wrapped for sending.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "sdk/analytics/LogSendService.h"
#include "sdk/analytics/LogWrappers.h"
#include "sdk/core/Data/ZDataPool.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::QuietLogs();
  Fuzz::UseScratchDataDir();
  Zorvin::LogSendService& service = Zorvin::LogSendService::Instance();
  service.waitingQueue.Clear();
  Zorvin::ZDataPool& pool = Zorvin::ZDataPool::Instance();
  const std::string text = Fuzz::Text(data, size);
  // The pool's file is JSON: a stored text is always UTF-8 (the pool could not write any other).
  try {
    (void)Zorvin::JsonUtil::ToJson(text);
  } catch (const nlohmann::json::type_error&) {
    return 0;
  }
  pool.cache.Set(Zorvin::LogSendService::kRequestQueueKey, text);
  pool.cache.Remove(Zorvin::LogSendService::kRequestQueueBackupKey);
  service.LoadRequests();
  const auto messages = service.waitingQueue.Clear();
  for (const auto& message : messages) (void)Zorvin::DataWrapper(*message).ToJsonText();
  (void)Zorvin::MessageBatch(messages).Wrap();
  // Nothing is lost: a list that did not read at all is kept aside whole.
  if (pool.HasKey(Zorvin::LogSendService::kRequestQueueBackupKey) &&
      pool.GetOrDefault<std::string>(Zorvin::LogSendService::kRequestQueueBackupKey, "") != text) {
    std::fprintf(stderr, "the unreadable list was not kept aside whole\n");
    std::abort();
  }
  return 0;
}
