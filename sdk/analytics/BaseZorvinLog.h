// BaseZorvinLog: the common fields every predefined message carries (a snapshot of the player's state
// at construction), the entries added at send time, the per-kind counter, parameter logging and the
// numeric-field check.
#pragma once

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/analytics/PlainLog.h"

namespace Zorvin {

/// Base of the predefined message kinds. Construction reads the repositories; the caller's thread.
class BaseZorvinLog : public LogKind<BaseZorvinLog, PlainLog> {
 public:
  /// Fills the common fields from the repositories (apiId is set by each kind at the end of its own
  /// construction, through GetApiId()).
  BaseZorvinLog();

  std::string appVersion;
  std::optional<std::string> abTestingValue;
  std::optional<std::string> abTestingVariable;
  std::int32_t retentionDay = 0;
  std::int32_t level = 0;
  std::int32_t sessionId = 0;
  std::string sessionUid;
  std::int32_t inAppCount = 0;
  std::int32_t adCount = 0;
  std::int32_t interAdCount = 0;
  std::int32_t rewardAdCount = 0;
  std::string uuid;
  /// Purchase totals of the main currency (decimals, sent with a fractional part).
  double inAppLtv = 0;
  double maxInApp = 0;
  std::string ltvIsoCurrencyCode;
  std::optional<double> adLtv;
  /// Total play seconds including the running session.
  std::int64_t sessionsSum = 0;
  std::int32_t activeDays = 0;
  std::int32_t apiId = 0;

  /// The field map, then the device, install and attribution entries read now (only where absent).
  Json ToDictionary() const override;

  /// One info line on the analytics log: "<Class> : [ p1 | p2]" ("<Class> : [ ]" without parameters).
  void LogParams(std::initializer_list<std::optional<std::string>> parameters) const;
  /// The value when it is not negative; otherwise logs the invalid-field error and gives back 0.
  std::int32_t CheckNumberNonNegative(std::int32_t value, std::string_view fieldName) const;
  std::int64_t CheckNumberNonNegative(std::int64_t value, std::string_view fieldName) const;
  double CheckNumberNonNegative(double value, std::string_view fieldName) const;
  /// The next value of the per-event-name counter in the data pool (0 for the first message).
  std::int32_t GetApiId() const;

  /// "yyyy-MM-dd" of the UTC date of a local calendar date's midnight.
  static std::string LocalMidnightUtcDate(std::chrono::year_month_day localDate);

  /// The common fields in map order (see LogKind); each kind's own come before them.
  template <class Self, class Visit>
  static void Fields(Self& self, Visit&& visit) {
    visit(LogField{.key = "appVersion$"}, self.appVersion);
    visit(LogField{.key = "abTestingValue$", .removeIfNull = true}, self.abTestingValue);
    visit(LogField{.key = "abTestingVariable$", .removeIfNull = true}, self.abTestingVariable);
    visit(LogField{.key = "retentionDay$"}, self.retentionDay);
    visit(LogField{.key = "level$"}, self.level);
    visit(LogField{.key = "sessionId"}, self.sessionId);
    visit(LogField{.key = "sessionUid"}, self.sessionUid);
    visit(LogField{.key = "inAppCount"}, self.inAppCount);
    visit(LogField{.key = "adCount"}, self.adCount);
    visit(LogField{.key = "interAdCount"}, self.interAdCount);
    visit(LogField{.key = "rewardAdCount"}, self.rewardAdCount);
    visit(LogField{.key = "uuid"}, self.uuid);
    visit(LogField{.key = "inAppLtv"}, self.inAppLtv);
    visit(LogField{.key = "maxInApp"}, self.maxInApp);
    visit(LogField{.key = "ltvIsoCurrencyCode"}, self.ltvIsoCurrencyCode);
    visit(LogField{.key = "adLtv", .removeIfNull = true}, self.adLtv);
    visit(LogField{.key = "sessionsSum"}, self.sessionsSum);
    visit(LogField{.key = "activeDays"}, self.activeDays);
    visit(LogField{.key = "apiId"}, self.apiId);
  }

 private:
  template <class T>
  T CheckNonNegative(T value, std::string_view fieldName) const;
};

/// A new random GUID in the 36-character hyphenated lower-case form. Any thread.
std::string NewGuidText();

/// A parameter's text for LogParams.
std::string ParamText(const std::optional<std::int32_t>& value);
std::string ParamText(std::int64_t value);
std::string ParamText(double value);

}  // namespace Zorvin
