// The predefined analytics message kinds: each has its event name, its own fields (declared in map
// order) and, for some, bookkeeping in the data pool made at construction or send time. Every kind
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
class ZAdLog : public BaseZorvinLog {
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

 protected:
  void AppendFields(Json& map) const override;
  void WriteStored(Json& stored) const override;
  void ReadStored(const Json& stored) override;
};

/// A custom event with parameters ("z_sdk_event_data").
class ZEventLog : public BaseZorvinLog {
 public:
  ZEventLog();
  /// `params`: a JSON object (or null); an empty or null one sends "paramsStr" as null.
  ZEventLog(std::string eventName, const Json& params, std::optional<std::int32_t> currentLevel);
  std::string Event() const override { return "z_sdk_event_data"; }

  std::string eventName;
  std::optional<std::string> paramsStr;
  std::optional<std::int32_t> currentLevel;

 protected:
  void AppendFields(Json& map) const override;
  void WriteStored(Json& stored) const override;
  void ReadStored(const Json& stored) override;
};

/// One step of a funnel ("z_sdk_funnel_data"); steps are recorded per device in the data pool.
class ZFunnelLog : public BaseZorvinLog {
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

 protected:
  void AppendFields(Json& map) const override;
  void WriteStored(Json& stored) const override;
  void ReadStored(const Json& stored) override;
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
class ZFlowLog : public BaseZorvinLog {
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

 protected:
  void AppendFields(Json& map) const override;
  void WriteStored(Json& stored) const override;
  void ReadStored(const Json& stored) override;
};

/// One purchase ("z_sdk_in_app_data"); updates the purchase totals and counters.
class ZInAppLog : public BaseZorvinLog {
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

 protected:
  void AppendFields(Json& map) const override;
  void WriteStored(Json& stored) const override;
  void ReadStored(const Json& stored) override;
};

/// One played level ("z_sdk_level_data"). Send() corrects the status for replays and counts plays
/// and failures in the data pool before enqueueing.
class ZLevelLog : public BaseZorvinLog {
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

 protected:
  void AppendFields(Json& map) const override;
  void WriteStored(Json& stored) const override;
  void ReadStored(const Json& stored) override;
};

/// A player property ("z_sdk_property_data").
class ZPropertyLog : public BaseZorvinLog {
 public:
  ZPropertyLog();
  ZPropertyLog(std::string pName, std::string pValue, std::int32_t priority, std::optional<std::int32_t> currentLevel);
  std::string Event() const override { return "z_sdk_property_data"; }

  std::string pName;
  std::string pValue;
  std::int32_t priority = 0;
  std::optional<std::int32_t> currentLevel;

 protected:
  void AppendFields(Json& map) const override;
  void WriteStored(Json& stored) const override;
  void ReadStored(const Json& stored) override;
};

/// A summed resource gain or spend ("z_sdk_resource_data").
class ZResourceLog : public BaseZorvinLog {
 public:
  ZResourceLog();
  ZResourceLog(FlowType flowType, std::string itemType, std::string currency, std::string itemId,
               std::int64_t amount, std::optional<std::int32_t> currentLevel);
  std::string Event() const override { return "z_sdk_resource_data"; }

  FlowType flowType = FlowType::Source;
  std::string itemType;
  std::string currency;
  std::string itemId;
  std::int64_t amount = 0;
  std::optional<std::int32_t> currentLevel;

 protected:
  void AppendFields(Json& map) const override;
  void WriteStored(Json& stored) const override;
  void ReadStored(const Json& stored) override;
};

/// A new calendar day with a run ("z_sdk_retention_data").
class ZRetentionLog : public BaseZorvinLog {
 public:
  ZRetentionLog();
  explicit ZRetentionLog(std::chrono::year_month_day localDate);
  std::string Event() const override { return "z_sdk_retention_data"; }

  /// "yyyy-MM-dd".
  std::string localDate;

 protected:
  void AppendFields(Json& map) const override;
  void WriteStored(Json& stored) const override;
  void ReadStored(const Json& stored) override;
};

/// Play time of one stretch ("z_sdk_session_data"); adds it to the mode's stored total.
class ZSessionLog : public BaseZorvinLog {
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

 protected:
  void AppendFields(Json& map) const override;
  void WriteStored(Json& stored) const override;
  void ReadStored(const Json& stored) override;
};

/// Registers every kind above for the "$type" names of the stored form. Idempotent; any thread.
void RegisterLogKinds();

}  // namespace Zorvin
