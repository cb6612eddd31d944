// ResourceCounter: resource sums and their periodic flush.
#include "sdk/analytics/ResourceCounter.h"

#include "sdk/analytics/ZorvinLogs.h"
#include "sdk/core/Actions/ZThreadService.h"
#include "sdk/core/Core/WaitInit.h"
#include "sdk/core/Core/ZGameObj.h"

namespace Zorvin {

// Collects resource amounts into one sum per flow, item type, item id and currency, so many small
// changes go out as few messages. Summarize() adds to the map, and a scheduled flush, first
// waiting for start-up, takes each sum out and sends it.
ResourceInfo::ResourceInfo(Zorvin::FlowType flowType, const char* itemType, const char* itemId, const char* currency)
    : FlowType(flowType),
      ItemType(itemType ? itemType : ""),
      ItemId(itemId ? itemId : ""),
      Currency(currency ? currency : "") {}

std::size_t ResourceInfo::Hash() const {
  const std::hash<std::string> h;
  // An empty text hashes to 0, so a flow value of 1 with three empty texts gives 397 * 397 * 397 =
  // 62570773.
  const auto text = [&](const std::string& s) { return s.empty() ? std::size_t{0} : h(s); };
  std::size_t result = static_cast<std::size_t>(FlowType) * 397 ^ text(ItemType);
  result = result * 397 ^ text(ItemId);
  return result * 397 ^ text(Currency);
}

ResourceCounter::ResourceCounter() {
  // The stop's flush is made by the send service just before it stores its queue (LogSendService).
  auto periodic = std::make_shared<WaitInit>([this] { FlushCountMap(); });
  std::make_shared<ScheduleAction>(periodic, std::chrono::duration_cast<std::chrono::milliseconds>(kFlushInterval))
      ->Schedule();
}

void ResourceCounter::Summarize(Zorvin::FlowType flowType, const std::string& itemType, const std::string& itemId,
                                const std::string& currency, std::int64_t amount) {
  countMap.Compute(ResourceInfo(flowType, itemType, itemId, currency),
                   [amount](bool has, std::optional<std::int64_t> sum) -> std::optional<std::int64_t> {
                     // A missing or null sum starts from 0: adding 5 and then 7 leaves 12.
                     return (has && sum ? *sum : 0) + amount;
                   });
}

void ResourceCounter::FlushCountMap() {
  for (const auto& [key, ignored] : countMap.Snapshot()) {
    (void)ignored;
    std::optional<std::int64_t> taken;
    // The snapshot only supplies keys. The sum is read again and cleared in one call, so an amount
    // added since the snapshot is included.
    countMap.Compute(key, [&](bool has, std::optional<std::int64_t> sum) -> std::optional<std::int64_t> {
      if (has) taken = sum;
      return std::nullopt;
    });
    // Tests for presence, not value, so a sum of 0 is still sent. The message takes currency
    // before item id, unlike the key.
    if (taken)
      std::make_shared<ZResourceLog>(key.FlowType, key.ItemType, key.Currency, key.ItemId, *taken, std::nullopt)
          ->Send();
  }
}

}  // namespace Zorvin
