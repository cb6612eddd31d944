// ResourceCounter and ResourceInfo: sums currency and item gains and spends per source and
// placement and reports the sums as resource messages every 5 seconds and at every stop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "sdk/analytics/AnalyticEnums.h"
#include "sdk/core/Concurrent/ZConcurrentDict.h"
#include "sdk/core/Utils/ZSingleton.h"

namespace Zorvin {

/// What a sum is of: direction, item type, item id and currency (strings compared exactly).
struct ResourceInfo {
  ResourceInfo() = default;
  /// A null text is kept as the empty string.
  ResourceInfo(::Zorvin::FlowType flowType, const char* itemType, const char* itemId, const char* currency);
  ResourceInfo(::Zorvin::FlowType flowType, std::string itemType, std::string itemId, std::string currency)
      : FlowType(flowType), ItemType(std::move(itemType)), ItemId(std::move(itemId)), Currency(std::move(currency)) {}

  ::Zorvin::FlowType FlowType = ::Zorvin::FlowType::Source;
  std::string ItemType;
  std::string ItemId;
  std::string Currency;

  bool operator==(const ResourceInfo&) const = default;
  /// ((FlowType * 397 ^ h(ItemType)) * 397 ^ h(ItemId)) * 397 ^ h(Currency).
  std::size_t Hash() const;
};

}  // namespace Zorvin

template <>
struct std::hash<Zorvin::ResourceInfo> {
  std::size_t operator()(const Zorvin::ResourceInfo& info) const noexcept { return info.Hash(); }
};

namespace Zorvin {

/// The resource counter, made on first use (flushed at every stop by the send service; schedules the
/// periodic flush, which waits for SDK start-up).
class ResourceCounter : public ZSingleton<ResourceCounter> {
 public:
  static constexpr std::chrono::seconds kFlushInterval{5};
  ResourceCounter();

  /// Adds `amount` to the sum of its record. Any thread.
  void Summarize(FlowType flowType, const std::string& itemType, const std::string& itemId, const std::string& currency,
                 std::int64_t amount);
  /// Sends one resource message per non-empty sum and removes it. Any thread.
  void FlushCountMap();

  /// Sums by record (an absent or null entry has no sum).
  ZConcurrentDict<ResourceInfo, std::optional<std::int64_t>> countMap;
};

}  // namespace Zorvin
