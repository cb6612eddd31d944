// DateTime: a calendar instant with the UTC offset it is shown in, written as
// "yyyy-MM-dd HH:mm:sszzz" (for example "2024-03-05 14:07:09+01:00"), second precision.
// Depends on nlohmann-json (its JSON form is that text).
#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Zorvin {

/// An instant (whole seconds) plus the offset from UTC of its shown local time. Two values compare by
/// instant only. Any thread.
struct DateTime {
  /// The instant in UTC, whole seconds since 1970-01-01 00:00:00 UTC.
  std::chrono::sys_seconds instant{};
  /// Offset of the shown time from UTC, minutes (0 for UTC values).
  int offsetMinutes = 0;

  /// Now (ZTime) in the machine's local time.
  static DateTime Now();
  /// Now (ZTime) in UTC.
  static DateTime UtcNow();
  /// An instant from milliseconds since 1970 UTC, shown in local time (or UTC).
  static DateTime FromUnixMillis(std::int64_t milliseconds, bool local = true);
  /// A calendar date at 00:00:00 UTC.
  static DateTime FromUtcDate(std::chrono::year_month_day date);
  /// Reads "yyyy-MM-dd HH:mm:ss" followed by "+hh:mm", "-hh:mm", "+hhmm" or "Z"; throws
  /// ZSdkException naming the text and what was expected.
  static DateTime Parse(std::string_view text);

  /// The same instant in the machine's local time (its offset at that instant).
  DateTime ToLocal() const;
  /// The same instant in UTC.
  DateTime ToUtc() const;
  /// Milliseconds since 1970-01-01 UTC.
  std::int64_t ToUnixMillis() const;
  /// The calendar date of the shown time.
  std::chrono::year_month_day Date() const;
  /// "yyyy-MM-dd HH:mm:sszzz".
  std::string ToString() const;

  bool operator==(const DateTime& o) const { return instant == o.instant; }
  auto operator<=>(const DateTime& o) const { return instant <=> o.instant; }
};

/// The machine's local UTC offset at an instant, minutes.
int LocalOffsetMinutes(std::chrono::sys_seconds instant);

template <class BasicJson>
void to_json(BasicJson& j, const DateTime& d) {
  j = d.ToString();
}
template <class BasicJson>
void from_json(const BasicJson& j, DateTime& d) {
  d = DateTime::Parse(j.template get_ref<const std::string&>());
}

}  // namespace Zorvin
