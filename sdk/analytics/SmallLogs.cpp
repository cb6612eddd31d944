// ZPropertyLog, ZResourceLog, ZRetentionLog and ZSessionLog, and the "$type" names of every kind.
#include <cmath>
#include <mutex>

#include "sdk/analytics/ZorvinLogs.h"
#include "sdk/core/Data/ZDataPool.h"
#include "sdk/core/Utils/ZTime.h"

namespace Zorvin {

// ---- ZPropertyLog

ZPropertyLog::ZPropertyLog() { apiId = GetApiId(); }

ZPropertyLog::ZPropertyLog(std::string pName_, std::string pValue_, std::int32_t priority_,
                           std::optional<std::int32_t> currentLevel_) {
  LogParams({pName_, pValue_, std::to_string(priority_), ParamText(currentLevel_)});
  pName = std::move(pName_);
  pValue = std::move(pValue_);
  priority = CheckNumberNonNegative(priority_, "priority");
  currentLevel = currentLevel_;
  apiId = GetApiId();
}

void ZPropertyLog::AppendFields(Json& map) const {
  PutField(map, {"pName$"}, pName);
  PutField(map, {"pValue$"}, pValue);
  PutField(map, {"priority"}, priority);
  PutField(map, {"currentLevel", true}, currentLevel);
  BaseZorvinLog::AppendFields(map);
}

void ZPropertyLog::WriteStored(Json& stored) const {
  stored["pName"] = pName;
  stored["pValue"] = pValue;
  stored["priority"] = priority;
  stored["currentLevel"] = currentLevel;
  BaseZorvinLog::WriteStored(stored);
}

void ZPropertyLog::ReadStored(const Json& stored) {
  ReadStoredField(stored, "pName", pName);
  ReadStoredField(stored, "pValue", pValue);
  ReadStoredField(stored, "priority", priority);
  ReadStoredField(stored, "currentLevel", currentLevel);
  BaseZorvinLog::ReadStored(stored);
}

// ---- ZResourceLog

ZResourceLog::ZResourceLog() { apiId = GetApiId(); }

ZResourceLog::ZResourceLog(FlowType flowType_, std::string itemType_, std::string currency_, std::string itemId_,
                           std::int64_t amount_, std::optional<std::int32_t> currentLevel_) {
  LogParams({ToString(flowType_), itemType_, currency_, itemId_,
             ParamText(amount_), ParamText(currentLevel_)});
  flowType = flowType_;
  itemType = std::move(itemType_);
  currency = std::move(currency_);
  itemId = std::move(itemId_);
  amount = CheckNumberNonNegative(amount_, "amount");
  currentLevel = currentLevel_;
  apiId = GetApiId();
}

void ZResourceLog::AppendFields(Json& map) const {
  PutField(map, {"flowType$"}, static_cast<std::int32_t>(flowType));
  PutField(map, {"itemType$"}, itemType);
  PutField(map, {"currency$"}, currency);
  PutField(map, {"itemId"}, itemId);
  PutField(map, {"amount"}, amount);
  PutField(map, {"currentLevel", true}, currentLevel);
  BaseZorvinLog::AppendFields(map);
}

void ZResourceLog::WriteStored(Json& stored) const {
  stored["flowType"] = static_cast<std::int32_t>(flowType);
  stored["itemType"] = itemType;
  stored["currency"] = currency;
  stored["itemId"] = itemId;
  stored["amount"] = amount;
  stored["currentLevel"] = currentLevel;
  BaseZorvinLog::WriteStored(stored);
}

void ZResourceLog::ReadStored(const Json& stored) {
  std::int32_t f = static_cast<std::int32_t>(flowType);
  ReadStoredField(stored, "flowType", f);
  flowType = static_cast<FlowType>(f);
  ReadStoredField(stored, "itemType", itemType);
  ReadStoredField(stored, "currency", currency);
  ReadStoredField(stored, "itemId", itemId);
  ReadStoredField(stored, "amount", amount);
  ReadStoredField(stored, "currentLevel", currentLevel);
  BaseZorvinLog::ReadStored(stored);
}

// ---- ZRetentionLog

ZRetentionLog::ZRetentionLog() { apiId = GetApiId(); }

ZRetentionLog::ZRetentionLog(std::chrono::year_month_day localDate_) {
  localDate = ZTime::DateToString(localDate_);
  LogParams({localDate});
  apiId = GetApiId();
}

void ZRetentionLog::AppendFields(Json& map) const {
  PutField(map, {"localDate"}, localDate);
  BaseZorvinLog::AppendFields(map);
}

void ZRetentionLog::WriteStored(Json& stored) const {
  stored["localDate"] = localDate;
  BaseZorvinLog::WriteStored(stored);
}

void ZRetentionLog::ReadStored(const Json& stored) {
  ReadStoredField(stored, "localDate", localDate);
  BaseZorvinLog::ReadStored(stored);
}

// ---- ZSessionLog

ZSessionLog::ZSessionLog() { apiId = GetApiId(); }

ZSessionLog::ZSessionLog(std::string gameMode_, LogSpan sessionTime_, std::optional<std::int32_t> currentLevel_) {
  LogParams({gameMode_, ParamText(sessionTime_.count()), ParamText(currentLevel_)});
  gameMode = std::move(gameMode_);
  const auto seconds = static_cast<std::int64_t>(std::trunc(sessionTime_.count()));
  sessionTime = static_cast<std::int32_t>(seconds);
  modeTotalTime = ZDataPool::Instance().Compute<std::int64_t>(
      "Session_Total_" + gameMode, [&](bool present, std::int64_t total) { return (present ? total : 0) + seconds; });
  currentLevel = currentLevel_;
  apiId = GetApiId();
}

void ZSessionLog::AppendFields(Json& map) const {
  PutField(map, {"gameMode$"}, gameMode);
  PutField(map, {"sessionTime"}, sessionTime);
  PutField(map, {"modeTotalTime"}, modeTotalTime);
  PutField(map, {"currentLevel", true}, currentLevel);
  BaseZorvinLog::AppendFields(map);
}

void ZSessionLog::WriteStored(Json& stored) const {
  stored["gameMode"] = gameMode;
  stored["sessionTime"] = sessionTime;
  stored["modeTotalTime"] = modeTotalTime;
  stored["currentLevel"] = currentLevel;
  BaseZorvinLog::WriteStored(stored);
}

void ZSessionLog::ReadStored(const Json& stored) {
  ReadStoredField(stored, "gameMode", gameMode);
  ReadStoredField(stored, "sessionTime", sessionTime);
  ReadStoredField(stored, "modeTotalTime", modeTotalTime);
  ReadStoredField(stored, "currentLevel", currentLevel);
  BaseZorvinLog::ReadStored(stored);
}

// ---- "$type" names

void RegisterLogKinds() {
  static std::once_flag once;
  std::call_once(once, [] {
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
