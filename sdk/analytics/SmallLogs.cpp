// ZPropertyLog, ZResourceLog, ZRetentionLog and ZSessionLog, and the "$type" names of every kind.
#include <cmath>
#include <mutex>

#include "sdk/analytics/ZorvinLogs.h"
#include "sdk/core/Data/ZDataPool.h"
#include "sdk/core/Utils/ZTime.h"

namespace Zorvin {

// ---- ZPropertyLog

ZPropertyLog::ZPropertyLog() { apiId = GetApiId(); }

// Parameters are logged before they are moved into the fields, and before the check of priority,
// so a refused value still appears in the log.
ZPropertyLog::ZPropertyLog(std::string pName_, std::string pValue_, std::int32_t priority_,
                           std::optional<std::int32_t> currentLevel_) {
  LogParams({pName_, pValue_, std::to_string(priority_), ParamText(currentLevel_)});
  pName = std::move(pName_);
  pValue = std::move(pValue_);
  priority = CheckNumberNonNegative(priority_, "priority");
  currentLevel = currentLevel_;
  apiId = GetApiId();
}

// ---- ZResourceLog

ZResourceLog::ZResourceLog() { apiId = GetApiId(); }

// Three neighbouring parameters are strings, with currency before item id, so the compiler will
// not notice a swapped pair.
ZResourceLog::ZResourceLog(FlowType flowType_, std::string itemType_, std::string currency_, std::string itemId_,
                           std::int64_t amount_, std::optional<std::int32_t> currentLevel_) {
  LogParams({ToString(flowType_), itemType_, currency_, itemId_, ParamText(amount_), ParamText(currentLevel_)});
  flowType = flowType_;
  itemType = std::move(itemType_);
  currency = std::move(currency_);
  itemId = std::move(itemId_);
  amount = CheckNumberNonNegative(amount_, "amount");
  currentLevel = currentLevel_;
  apiId = GetApiId();
}

// ---- ZRetentionLog

ZRetentionLog::ZRetentionLog() { apiId = GetApiId(); }

ZRetentionLog::ZRetentionLog(std::chrono::year_month_day localDate_) {
  // Stores the day as text first, because the same text is what gets logged.
  localDate = ZTime::DateToString(localDate_);
  LogParams({localDate});
  apiId = GetApiId();
}

// ---- ZSessionLog

ZSessionLog::ZSessionLog() { apiId = GetApiId(); }

// Building this message has a lasting effect: it adds the session to the mode's total in the data
// pool even if the message is never sent. The default constructor leaves the total alone.
ZSessionLog::ZSessionLog(std::string gameMode_, LogSpan sessionTime_, std::optional<std::int32_t> currentLevel_) {
  LogParams({gameMode_, ParamText(sessionTime_.count()), ParamText(currentLevel_)});
  gameMode = std::move(gameMode_);
  // Whole seconds only: 12.9 becomes 12, and the same 12 goes into both the session time and the
  // total.
  const auto seconds = static_cast<std::int64_t>(std::trunc(sessionTime_.count()));
  sessionTime = static_cast<std::int32_t>(seconds);
  // The key uses the member because gameMode_ has been moved from. A mode without a total starts
  // at 0; with 100 stored, a session of 12 seconds stores and reports 112.
  modeTotalTime = ZDataPool::Instance().Compute<std::int64_t>(
      "Session_Total_" + gameMode, [&](bool present, std::int64_t total) { return (present ? total : 0) + seconds; });
  currentLevel = currentLevel_;
  apiId = GetApiId();
}

// ---- "$type" names

void RegisterLogKinds() {
  // Later calls do nothing, so each kind is registered a single time however often this is called.
  static std::once_flag once;
  std::call_once(once, [] {
    // These names identify the kind in stored messages, so changing the prefix or a name would
    // leave messages stored earlier without a matching kind. A new message kind needs its own line
    // below.
    const std::string ns = "Zorvin.ZorvinAnalytics.Scripts.";
    JsonUtil::RegisterType<IDataLog, ZAdLog>(ns + "ZAdLog");
    JsonUtil::RegisterType<IDataLog, ZEventLog>(ns + "ZEventLog");
    JsonUtil::RegisterType<IDataLog, ZFunnelLog>(ns + "ZFunnelLog");
    JsonUtil::RegisterType<IDataLog, ZFilteredFunnelLog>(ns + "ZFilteredFunnelLog");
    JsonUtil::RegisterType<IDataLog, ZFlowLog>(ns + "ZFlowLog");
    JsonUtil::RegisterType<IDataLog, ZInAppLog>(ns + "ZInAppLog");
    JsonUtil::RegisterType<IDataLog, ZLevelLog>(ns + "ZLevelLog");
    JsonUtil::RegisterType<IDataLog, ZPropertyLog>(ns + "ZPropertyLog");
    JsonUtil::RegisterType<IDataLog, ZResourceLog>(ns + "ZResourceLog");
    JsonUtil::RegisterType<IDataLog, ZRetentionLog>(ns + "ZRetentionLog");
    JsonUtil::RegisterType<IDataLog, ZSessionLog>(ns + "ZSessionLog");
  });
}

}  // namespace Zorvin
