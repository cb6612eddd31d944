// The predefined analytics message kinds: each has its event name, its own fields (listed once in
// map order by its Fields(), from which its map, its stored form and the reading of that form come)
// and, for some, bookkeeping in the data pool made at construction or send time. Every kind
// also has a parameterless constructor (used when stored messages are read back) that fills only
// the common fields. Construct on the caller's thread; call Send() once.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "sdk/analytics/AnalyticEnums.h"
#include "sdk/analytics/BaseZorvinLog.h"

namespace Zorvin {

/// Seconds of a time span, as the logs take them.
using LogSpan = std::chrono::duration<double>;

/// One interstitial or rewarded ad shown ("z_sdk_ads_data"). Raises the persistent count of its type.
class ZAdLog : public LogKind<ZAdLog, BaseZorvinLog> {
 public:
  ZAdLog();
  /// `adLtv`, when set, replaces the common adLtv and is saved as the player's ad revenue.
  ZAdLog(AdType type, std::string adWhere, std::optional<std::int32_t> currentLevel,
         std::optional<double> adLtv = std::nullopt);
  std::string Event() const override { return "z_sdk_ads_data"; }

  AdType type = AdType::Banner;
  std::string adWhere;
  std::int32_t typeCount = 0;
  std::optional<std::int32_t> currentLevel;

  /// The kind's fields in map order (see LogKind).
  template <class Self, class Visit>
  static void Fields(Self& self, Visit&& visit) {
    visit(LogField{.key = "type$"}, self.type);
    visit(LogField{.key = "adWhere$"}, self.adWhere);
    visit(LogField{.key = "typeCount"}, self.typeCount);
    visit(LogField{.key = "currentLevel", .removeIfNull = true}, self.currentLevel);
  }
};

/// A custom event with parameters ("z_sdk_event_data").
class ZEventLog : public LogKind<ZEventLog, BaseZorvinLog> {
 public:
  ZEventLog();
  /// `params`: a JSON object (or null); an empty or null one sends "paramsStr" as null.
  ZEventLog(std::string eventName, const Json& params, std::optional<std::int32_t> currentLevel);
  std::string Event() const override { return "z_sdk_event_data"; }

  std::string eventName;
  std::optional<std::string> paramsStr;
  std::optional<std::int32_t> currentLevel;

  /// The kind's fields in map order (see LogKind).
  template <class Self, class Visit>
  static void Fields(Self& self, Visit&& visit) {
    visit(LogField{.key = "eventName$"}, self.eventName);
    visit(LogField{.key = "paramsStr"}, self.paramsStr);
    visit(LogField{.key = "currentLevel", .removeIfNull = true}, self.currentLevel);
  }
};

/// One step of a funnel ("z_sdk_funnel_data"); steps are recorded per device in the data pool.
class ZFunnelLog : public LogKind<ZFunnelLog, BaseZorvinLog> {
 public:
  ZFunnelLog();
  ZFunnelLog(std::string funnelName, std::string action, std::int32_t priority,
             std::optional<std::int32_t> currentLevel);
  std::string Event() const override { return "z_sdk_funnel_data"; }

  std::string funnelName;
  /// Local date ("yyyy-MM-dd") on which step 0 of the funnel was first recorded.
  std::string funnelDay;
  std::int32_t priority = 0;
  std::string action;
  std::optional<std::int32_t> currentLevel;

  /// The kind's fields in map order (see LogKind).
  template <class Self, class Visit>
  static void Fields(Self& self, Visit&& visit) {
    visit(LogField{.key = "funnelName$"}, self.funnelName);
    visit(LogField{.key = "funnelDay$"}, self.funnelDay);
    visit(LogField{.key = "priority$"}, self.priority);
    visit(LogField{.key = "action"}, self.action);
    visit(LogField{.key = "currentLevel", .removeIfNull = true}, self.currentLevel);
  }
};

/// A funnel step that is sent only while `logValid` is set.
class ZFilteredFunnelLog : public ZFunnelLog {
 public:
  ZFilteredFunnelLog();
  /// Never sent, never stored.
  bool logValid = true;
  void Send() override;
};

/// A step of the player's flow through the game ("z_sdk_flow_data"): from the previous step to this
/// one, with the seconds spent in between.
class ZFlowLog : public LogKind<ZFlowLog, BaseZorvinLog> {
 public:
  ZFlowLog();
  ZFlowLog(std::string actionName, std::optional<std::int32_t> currentLevel);
  std::string Event() const override { return "z_sdk_flow_data"; }

  std::string aFrom;
  std::string aTo;
  std::int32_t aTime = 0;
  /// The flow's own session GUID (SessionGuid); on the wire the common "sessionUid" replaces it.
  std::string sessionUid;
  std::optional<std::int32_t> currentLevel;

  /// A GUID text made once per process.
  static const std::string& SessionGuid();
  /// The previous step's name ("GameStart" until the first step). Main thread.
  static inline std::string LastAction = "GameStart";
  /// When the previous step happened, seconds since 1970 (-1 until the first step).
  static inline std::int64_t LastActionTime = -1;
  /// Subscribes the continue and stop hooks once (the first flow message does it too). Main thread.
  static void EnsureHooks();

  /// The kind's fields in map order (see LogKind).
  /// The map's "sessionUid" is then replaced by the common one (the base's fields follow).
  template <class Self, class Visit>
  static void Fields(Self& self, Visit&& visit) {
    visit(LogField{.key = "aFrom", .stored = "aFrom$"}, self.aFrom);
    visit(LogField{.key = "aTo", .stored = "aTo$"}, self.aTo);
    visit(LogField{.key = "aTime"}, self.aTime);
    visit(LogField{.key = "sessionUid", .stored = "flowSessionUid"}, self.sessionUid);
    visit(LogField{.key = "currentLevel"}, self.currentLevel);
  }
};

/// One purchase ("z_sdk_in_app_data"); updates the purchase totals and counters.
class ZInAppLog : public LogKind<ZInAppLog, BaseZorvinLog> {
 public:
  ZInAppLog();
  ZInAppLog(std::string productId, double localizedPrice, std::string isoCurrencyCode, std::string where,
            std::string transactionId, std::optional<std::string> purchaseToken,
            std::optional<std::int32_t> currentLevel, std::optional<std::string> purchaseMethod);
  std::string Event() const override { return "z_sdk_in_app_data"; }

  std::string productId;
  std::string where;
  std::string isoCurrencyCode;
  std::string transactionId;
  double localizedPrice = 0;
  std::optional<std::string> purchaseToken;
  std::optional<std::int32_t> currentLevel;
  std::optional<std::string> purchaseMethod;

  /// The kind's fields in map order (see LogKind).
  template <class Self, class Visit>
  static void Fields(Self& self, Visit&& visit) {
    visit(LogField{.key = "productId$"}, self.productId);
    visit(LogField{.key = "where$"}, self.where);
    visit(LogField{.key = "isoCurrencyCode"}, self.isoCurrencyCode);
    visit(LogField{.key = "transactionId"}, self.transactionId);
    visit(LogField{.key = "localizedPrice"}, self.localizedPrice);
    visit(LogField{.key = "purchaseToken", .removeIfNull = true}, self.purchaseToken);
    visit(LogField{.key = "currentLevel", .removeIfNull = true}, self.currentLevel);
    visit(LogField{.key = "purchaseMethod", .removeIfNull = true}, self.purchaseMethod);
  }
};

/// One played level ("z_sdk_level_data"). Send() corrects the status for replays and counts plays
/// and failures in the data pool before enqueueing.
class ZLevelLog : public LogKind<ZLevelLog, BaseZorvinLog> {
 public:
  ZLevelLog();
  ZLevelLog(std::int32_t currentLevel, std::string difficulty, LevelStatus status, LogSpan duration,
            std::optional<std::int32_t> wave);
  std::string Event() const override { return "z_sdk_level_data"; }
  void Send() override;
  /// currentLevel + "_Difficulty_" + difficulty.
  std::string LevelId() const;

  std::int32_t currentLevel = 0;
  std::string difficulty;
  LevelStatus status = LevelStatus::Fail;
  /// Whole seconds spent in the level.
  std::int32_t duration = 0;
  std::int32_t failCount = 0;
  std::int32_t playCount = 0;
  std::optional<std::int32_t> wave;

  /// The kind's fields in map order (see LogKind).
  template <class Self, class Visit>
  static void Fields(Self& self, Visit&& visit) {
    visit(LogField{.key = "currentLevel$"}, self.currentLevel);
    visit(LogField{.key = "difficulty$"}, self.difficulty);
    visit(LogField{.key = "status$"}, self.status);
    visit(LogField{.key = "duration"}, self.duration);
    visit(LogField{.key = "failCount"}, self.failCount);
    visit(LogField{.key = "playCount"}, self.playCount);
    visit(LogField{.key = "wave", .removeIfNull = true}, self.wave);
  }
};

/// A player property ("z_sdk_property_data").
class ZPropertyLog : public LogKind<ZPropertyLog, BaseZorvinLog> {
 public:
  ZPropertyLog();
  ZPropertyLog(std::string pName, std::string pValue, std::int32_t priority, std::optional<std::int32_t> currentLevel);
  std::string Event() const override { return "z_sdk_property_data"; }

  std::string pName;
  std::string pValue;
  std::int32_t priority = 0;
  std::optional<std::int32_t> currentLevel;

  /// The kind's fields in map order (see LogKind).
  template <class Self, class Visit>
  static void Fields(Self& self, Visit&& visit) {
    visit(LogField{.key = "pName$"}, self.pName);
    visit(LogField{.key = "pValue$"}, self.pValue);
    visit(LogField{.key = "priority"}, self.priority);
    visit(LogField{.key = "currentLevel", .removeIfNull = true}, self.currentLevel);
  }
};

/// A summed resource gain or spend ("z_sdk_resource_data").
class ZResourceLog : public LogKind<ZResourceLog, BaseZorvinLog> {
 public:
  ZResourceLog();
  ZResourceLog(FlowType flowType, std::string itemType, std::string currency, std::string itemId, std::int64_t amount,
               std::optional<std::int32_t> currentLevel);
  std::string Event() const override { return "z_sdk_resource_data"; }

  FlowType flowType = FlowType::Source;
  std::string itemType;
  std::string currency;
  std::string itemId;
  std::int64_t amount = 0;
  std::optional<std::int32_t> currentLevel;

  /// The kind's fields in map order (see LogKind).
  template <class Self, class Visit>
  static void Fields(Self& self, Visit&& visit) {
    visit(LogField{.key = "flowType$"}, self.flowType);
    visit(LogField{.key = "itemType$"}, self.itemType);
    visit(LogField{.key = "currency$"}, self.currency);
    visit(LogField{.key = "itemId"}, self.itemId);
    visit(LogField{.key = "amount"}, self.amount);
    visit(LogField{.key = "currentLevel", .removeIfNull = true}, self.currentLevel);
  }
};

/// A new calendar day with a run ("z_sdk_retention_data").
class ZRetentionLog : public LogKind<ZRetentionLog, BaseZorvinLog> {
 public:
  ZRetentionLog();
  explicit ZRetentionLog(std::chrono::year_month_day localDate);
  std::string Event() const override { return "z_sdk_retention_data"; }

  /// "yyyy-MM-dd".
  std::string localDate;

  /// The kind's fields in map order (see LogKind).
  template <class Self, class Visit>
  static void Fields(Self& self, Visit&& visit) {
    visit(LogField{.key = "localDate"}, self.localDate);
  }
};

/// Play time of one stretch ("z_sdk_session_data"); adds it to the mode's stored total.
class ZSessionLog : public LogKind<ZSessionLog, BaseZorvinLog> {
 public:
  ZSessionLog();
  ZSessionLog(std::string gameMode, LogSpan sessionTime, std::optional<std::int32_t> currentLevel);
  std::string Event() const override { return "z_sdk_session_data"; }

  std::string gameMode;
  /// Whole seconds.
  std::int32_t sessionTime = 0;
  /// The mode's total seconds, this stretch included.
  std::int64_t modeTotalTime = 0;
  std::optional<std::int32_t> currentLevel;

  /// The kind's fields in map order (see LogKind).
  template <class Self, class Visit>
  static void Fields(Self& self, Visit&& visit) {
    visit(LogField{.key = "gameMode$"}, self.gameMode);
    visit(LogField{.key = "sessionTime"}, self.sessionTime);
    visit(LogField{.key = "modeTotalTime"}, self.modeTotalTime);
    visit(LogField{.key = "currentLevel", .removeIfNull = true}, self.currentLevel);
  }
};

/// Registers every kind above for the "$type" names of the stored form. Idempotent; any thread.
void RegisterLogKinds();

}  // namespace Zorvin
