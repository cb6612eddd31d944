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
class BaseZorvinLog : public PlainLog {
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

 protected:
  void AppendFields(Json& map) const override;
  void WriteStored(Json& stored) const override;
  void ReadStored(const Json& stored) override;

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
