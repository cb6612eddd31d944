// DateTime's text form and local-time conversions.
#include "sdk/core/Data/DateTime.h"

#include <cctype>
#include <ctime>

#include <fmt/format.h>

#include "sdk/core/Utils/ZExceptions.h"
#include "sdk/core/Utils/ZTime.h"

namespace Zorvin {
namespace {
// Converts between an instant, held in UTC with second precision, and its text, calendar and
// millisecond forms. The offset changes only how the instant is shown: ToLocal and ToUtc keep the
// instant and replace the offset, while Date and ToString add it before splitting out the fields.
// Parse goes the other way and subtracts it. Its helpers Digits and Expect check each position and
// leave through Fail, so malformed text ends in an exception and not in a partial value.
[[noreturn]] void Fail(std::string_view text, std::string_view what) {
  throw ZSdkException(fmt::format("'{}' is not a date-time in the format yyyy-MM-dd HH:mm:sszzz: {}", text, what));
}
int Digits(std::string_view text, std::size_t at, std::size_t count) {
  // Tested before the loop so that indexing stays inside the text.
  if (at + count > text.size()) Fail(text, "it is too short");
  int v = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    // Positions in messages count from one, hence the + 1.
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) Fail(text, fmt::format("expected a digit at {}", i + 1));
    v = v * 10 + (text[i] - '0');
  }
  return v;
}
void Expect(std::string_view text, std::size_t at, char c) {
  if (at >= text.size() || text[at] != c) Fail(text, fmt::format("expected '{}' at {}", c, at + 1));
}
}  // namespace

int LocalOffsetMinutes(std::chrono::sys_seconds instant) {
  std::time_t t = static_cast<std::time_t>(instant.time_since_epoch().count());
  std::tm local{};
  localtime_r(&t, &local);
  // tm_gmtoff is in seconds east of UTC, so 19800 gives 330. It belongs to the given instant, so a
  // zone with summer time can give different results over the year.
  return static_cast<int>(local.tm_gmtoff / 60);
}

DateTime DateTime::Now() { return UtcNow().ToLocal(); }

DateTime DateTime::UtcNow() { return DateTime{std::chrono::floor<std::chrono::seconds>(ZTime::Now()), 0}; }

DateTime DateTime::FromUnixMillis(std::int64_t milliseconds, bool local) {
  // Floor division keeps instants before 1970 on the right second.
  std::int64_t seconds = milliseconds / 1000 - ((milliseconds % 1000) < 0 ? 1 : 0);
  // For -1500 the quotient is -1 and the remainder -500, so the second is -2; plain division would
  // give -1, which is later than the instant.
  DateTime d{std::chrono::sys_seconds(std::chrono::seconds(seconds)), 0};
  return local ? d.ToLocal() : d;
}

DateTime DateTime::FromUtcDate(std::chrono::year_month_day date) { return DateTime{std::chrono::sys_days(date), 0}; }

DateTime DateTime::Parse(std::string_view text) {
  using namespace std::chrono;
  int year = Digits(text, 0, 4);
  Expect(text, 4, '-');
  int month = Digits(text, 5, 2);
  Expect(text, 7, '-');
  int day = Digits(text, 8, 2);
  if (text.size() > 10 && text[10] != ' ' && text[10] != 'T') Fail(text, "expected a space at 11");
  // Text of just ten characters, such as 2024-01-31, skips the test above and fails here.
  Expect(text, 10, text.size() > 10 && text[10] == 'T' ? 'T' : ' ');
  int hour = Digits(text, 11, 2);
  Expect(text, 13, ':');
  int minute = Digits(text, 14, 2);
  Expect(text, 16, ':');
  int second = Digits(text, 17, 2);
  std::size_t at = 19;
  // Fractions of a second are accepted and dropped (the format has second precision).
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
  }
  int offset = 0;
  if (at < text.size() && text[at] == 'Z') {
    ++at;
  } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    int sign = text[at] == '-' ? -1 : 1;
    int oh = Digits(text, at + 1, 2);
    std::size_t mAt = at + 3;
    // The colon is optional: +05:30 and +0530 both give 330.
    if (mAt < text.size() && text[mAt] == ':') ++mAt;
    int om = Digits(text, mAt, 2);
    if (oh > 14 || om > 59) Fail(text, "the UTC offset is out of range");
    // The sign covers the minutes too: -03:30 becomes -(3 * 60 + 30) = -210.
    offset = sign * (oh * 60 + om);
    at = mAt + 2;
  } else {
    Fail(text, "expected the UTC offset (+hh:mm) at 20");
  }
  // Whichever offset form was read, it must end the text; trailing spaces are rejected too.
  if (at != text.size()) Fail(text, fmt::format("unexpected text at {}", at + 1));
  year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                     std::chrono::day(static_cast<unsigned>(day))};
  // Digits only proves that the fields are numbers; this rejects dates such as 30 February before
  // the conversion to days.
  if (!ymd.ok()) Fail(text, "the date does not exist");
  // Second 60 is accepted and carries over in the sum below: 23:59:60 becomes 00:00:00 of the next
  // day.
  if (hour > 23 || minute > 59 || second > 60) Fail(text, "the time of day is out of range");
  sys_seconds localClock = sys_days(ymd) + hours(hour) + minutes(minute) + seconds(second);
  // 10:00:00+02:00 is stored as the instant 08:00:00 UTC with offset 120.
  return DateTime{localClock - minutes(offset), offset};
}

DateTime DateTime::ToLocal() const { return DateTime{instant, LocalOffsetMinutes(instant)}; }

DateTime DateTime::ToUtc() const { return DateTime{instant, 0}; }

std::int64_t DateTime::ToUnixMillis() const {
  // The instant holds whole seconds, so milliseconds given to FromUnixMillis do not come back:
  // 1999 returns as 1000.
  return std::chrono::duration_cast<std::chrono::milliseconds>(instant.time_since_epoch()).count();
}

std::chrono::year_month_day DateTime::Date() const {
  // The offset can move the date: 23:30 UTC shown at +60 falls on the next day.
  auto shown = instant + std::chrono::minutes(offsetMinutes);
  return std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(shown));
}

std::string DateTime::ToString() const {
  using namespace std::chrono;
  auto shown = instant + minutes(offsetMinutes);
  // Rounds down and not towards zero, so the time of day stays non-negative before 1970.
  auto dayStart = floor<days>(shown);
  year_month_day ymd(dayStart);
  hh_mm_ss<seconds> tod(shown - dayStart);
  // The sign is printed on its own; dividing -210 directly would put a second minus on the
  // minutes.
  int off = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}{}{:02}:{:02}", static_cast<int>(ymd.year()),
                     static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), tod.hours().count(),
                     tod.minutes().count(), tod.seconds().count(), offsetMinutes < 0 ? '-' : '+', off / 60, off % 60);
}

}  // namespace Zorvin
