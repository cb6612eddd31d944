// BaseZorvinLog: common fields, send-time entries, counter, logging and checks.
#include "sdk/analytics/BaseZorvinLog.h"

#include <random>
#include <sstream>

#include <fmt/format.h>

#include "sdk/analytics/PlayTimeCheckService.h"
#include "sdk/analytics/RetentionCheckService.h"
#include "sdk/analytics/ZorvinAttribution.h"
#include "sdk/config/ZDeviceInfoRepo.h"
#include "sdk/config/ZPlayerInfoRepo.h"
#include "sdk/core/Data/ZDataPool.h"
#include "sdk/core/Utils/Money.h"
#include "sdk/core/Utils/TypeName.h"
#include "sdk/core/Utils/ZorvinLog.h"

namespace Zorvin {

namespace {
// A version-4 GUID in the 36-character hyphenated lower-case form.
std::string NewGuid() {
  // Each thread has its own engine, seeded once on that thread's first call, so concurrent callers
  // share no generator state and need no lock.
  thread_local std::mt19937_64 engine{std::random_device{}()};
  std::uniform_int_distribution<std::uint64_t> dist;
  std::uint64_t hi = dist(engine), lo = dist(engine);
  // The two masks overwrite only the fixed bits of the format: the third group then starts with 4,
  // and the top two bits of lo become 10, so the fourth group starts with 8, 9, a or b. The other
  // 122 bits stay random.
  hi = (hi & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;
  lo = (lo & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
  // hi supplies the first three groups (32, 16 and 16 bits) and lo the last two (16 and 48). Zero
  // padding keeps small values at full width, so the text is 36 characters for any input.
  return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", hi >> 32, (hi >> 16) & 0xFFFF, hi & 0xFFFF, lo >> 48,
                     lo & 0xFFFFFFFFFFFFull);
}
}  // namespace

std::string NewGuidText() { return NewGuid(); }

BaseZorvinLog::BaseZorvinLog() {
  appVersion = ZDeviceInfoRepo::AppVersion();
  abTestingValue = ZPlayerInfoRepo::AbTestingValue();
  abTestingVariable = ZPlayerInfoRepo::AbTestingVariable();
  retentionDay = RetentionCheckService::Retention();
  level = ZPlayerInfoRepo::MaxPassedLevel();
  sessionId = ZPlayerInfoRepo::SessionId();
  sessionUid = PlayTimeCheckService::SessionUid();
  inAppCount = ZPlayerInfoRepo::InApp::InAppCount();
  interAdCount = ZPlayerInfoRepo::Ad::AdCountOf(AdType::Interstitial);
  rewardAdCount = ZPlayerInfoRepo::Ad::AdCountOf(AdType::Reward);
  // Summed from the two counts just read, not from another read, so the three ad fields of one
  // message agree with each other.
  adCount = interAdCount + rewardAdCount;
  uuid = NewGuid();
  // One copy supplies the total, the maximum and the currency, so the two amounts and their code
  // belong to the same reading.
  const InAppData ltv = ZPlayerInfoRepo::InApp::InAppLtv();
  inAppLtv = RoundToCents(ltv.total);
  maxInApp = RoundToCents(ltv.max);
  ltvIsoCurrencyCode = ltv.isoCurrencyCode;
  adLtv = ZPlayerInfoRepo::Ad::AdLtv();
  sessionsSum = PlayTimeCheckService::SessionsSum();
  activeDays = ZPlayerInfoRepo::ActiveDays();
}

// Treats the date as midnight on a UTC clock, then subtracts the local offset to get the real UTC
// instant. With an offset of +540 minutes, midnight of the 10th is 15:00 on the 9th in UTC, so the
// 9th is returned; with -300 it is 05:00 on the 10th, so the date stays.
std::string BaseZorvinLog::LocalMidnightUtcDate(std::chrono::year_month_day localDate) {
  using namespace std::chrono;
  const sys_seconds asUtc{sys_days(localDate).time_since_epoch()};
  const sys_seconds midnight = asUtc - minutes(LocalOffsetMinutes(asUtc));
  // floor rounds towards the past, so an instant before 1970 also lands on the day that contains
  // it.
  return ZTime::DateToString(year_month_day(floor<days>(midnight)));
}

Json BaseZorvinLog::ToDictionary() const {
  using M = MessageDecorator;
  // The message's own fields go in first; since the entries below fill only absent keys, a field a
  // kind has already set wins.
  Json map = PlainLog::ToDictionary();
  // The absence test uses the suffixed key, here "accountId$$", so an entry under plain
  // "accountId" would not block this one.
  M::PutIfAbsent(map, M::AsDistKey("accountId"), ZPlayerInfoRepo::AccountID());
  M::PutIfAbsent(map, M::AsSortKey("installVersion"), ZPlayerInfoRepo::InstallVersion());
  M::PutIfAbsent(map, M::AsSortKey("installDay"), LocalMidnightUtcDate(ZPlayerInfoRepo::FirstLoginDate()));
  M::PutIfAbsent(map, "deviceId", ZDeviceInfoRepo::DeviceId());
  M::PutIfAbsent(map, "deviceOs", ZDeviceInfoRepo::DeviceOs());
  M::PutIfAbsent(map, "deviceName", ZDeviceInfoRepo::DeviceName());
  M::PutIfAbsent(map, "deviceModel", ZDeviceInfoRepo::DeviceModel());
  M::PutIfAbsent(map, "screenWidth", ZDeviceInfoRepo::ScreenWidth());
  M::PutIfAbsent(map, "screenHeight", ZDeviceInfoRepo::ScreenHeight());
  M::PutIfAbsent(map, "screenDpi", ZDeviceInfoRepo::ScreenDpi());
  M::PutIfAbsent(map, "deviceGpu", ZDeviceInfoRepo::DeviceGpu());
  M::PutIfAbsent(map, "deviceCpu", ZDeviceInfoRepo::DeviceCpu());
  M::PutIfAbsent(map, "language", ZDeviceInfoRepo::Language());

  M::PutIfAbsentAndNotNull(map, "advertisingId", ZorvinAdvertisingId::zorvinAdvertisingId());
  M::PutIfAbsentAndNotNull(map, "firstIapDay", ZPlayerInfoRepo::InApp::FirstInAppDateStr());
  M::PutIfAbsentAndNotNull(map, "firstIapLevel", ZPlayerInfoRepo::InApp::FirstInAppLv());
  using A = ZorvinAppsFlyerAndAdjust;
  // Attribution texts are empty until attribution data sets them: unset ones are left out.
  const auto text = [](std::string value) {
    return value.empty() ? std::optional<std::string>() : std::optional<std::string>(std::move(value));
  };
  M::PutIfAbsentAndNotNull(map, "appsflyerId", text(A::AppsflyerID()));
  M::PutIfAbsentAndNotNull(map, "appsflyerAdgroupID", text(A::AppsflyerAdgroupID()));
  M::PutIfAbsentAndNotNull(map, "appsflyerOrigCost", text(A::AppsflyerOrigCost()));
  M::PutIfAbsentAndNotNull(map, "appsflyerAfCostCurrency", text(A::AppsflyerAfCostCurrency()));
  // A wrapped bool is never null, so false is sent too, whereas an empty text is left out.
  M::PutIfAbsentAndNotNull(map, "appsflyerIsFirstLaunch", std::optional<bool>(A::AppsflyerIsFirstLaunch()));
  M::PutIfAbsentAndNotNull(map, "appsflyerCampaignID", text(A::AppsflyerCampaignID()));
  M::PutIfAbsentAndNotNull(map, "appsflyerAfCid", text(A::AppsflyerAfCid()));
  M::PutIfAbsentAndNotNull(map, "appsflyerMediaSource", text(A::AppsflyerMediaSource()));
  M::PutIfAbsentAndNotNull(map, "appsflyerAdvertisingID", text(A::AppsflyerAdvertisingID()));
  M::PutIfAbsentAndNotNull(map, "appsflyerAfStatus", text(A::AppsflyerAfStatus()));
  M::PutIfAbsentAndNotNull(map, "appsflyerCostCentsUsd", text(A::AppsflyerCostCentsUsd()));
  M::PutIfAbsentAndNotNull(map, "appsflyerAfCostValue", text(A::AppsflyerAfCostValue()));
  M::PutIfAbsentAndNotNull(map, "appsflyerAfCostModel", text(A::AppsflyerAfCostModel()));
  M::PutIfAbsentAndNotNull(map, "appsflyerAfAD", text(A::AppsflyerAfAD()));
  M::PutIfAbsentAndNotNull(map, "appsflyerIsRetargeting", std::optional<bool>(A::AppsflyerIsRetargeting()));
  M::PutIfAbsentAndNotNull(map, "appsflyerAdgroup", text(A::AppsflyerAdgroup()));
  return map;
}

// For "3" and a null, a kind named LevelLog gives "LevelLog : [ 3 | null ]".
void BaseZorvinLog::LogParams(std::initializer_list<std::optional<std::string>> parameters) const {
  std::string line = ShortTypeName(typeid(*this)) + " : [ ";
  for (const auto& p : parameters) line += (p ? *p : std::string("null")) + " | ";
  // Cuts the last "| " but keeps the space before it. Without the size test, an empty list would
  // lose its opening "[ ".
  if (parameters.size() > 0) line.resize(line.size() - 2);
  line += "]";
  AnalyticLogger::Instance().Info(line);
}

template <class T>
T BaseZorvinLog::CheckNonNegative(T value, std::string_view fieldName) const {
  // NaN fails this comparison too, so it is logged and replaced by 0 like a negative number.
  if (value >= 0) return value;
  // The kind's name without the SDK's "Z" prefix ("LevelLog" for ZLevelLog).
  std::string kind = ShortTypeName(typeid(*this));
  if (!kind.empty() && kind.front() == 'Z') kind.erase(0, 1);
  std::ostringstream shown;
  shown << value;
  AnalyticLogger::Instance().Error(
      fmt::format("Dwh Log invalid field: the value of field {0} of {1} must be non-negative, input value '{2}'",
                  fieldName, kind, shown.str()));
  return T{0};
}

std::int32_t BaseZorvinLog::CheckNumberNonNegative(std::int32_t value, std::string_view fieldName) const {
  return CheckNonNegative(value, fieldName);
}
std::int64_t BaseZorvinLog::CheckNumberNonNegative(std::int64_t value, std::string_view fieldName) const {
  return CheckNonNegative(value, fieldName);
}
double BaseZorvinLog::CheckNumberNonNegative(double value, std::string_view fieldName) const {
  return CheckNonNegative(value, fieldName);
}

// Every call advances the counter, so a message should call this once. Event() is virtual: called
// from this base's constructor, it would not reach the derived kind's override, and the count
// would go under another key.
std::int32_t BaseZorvinLog::GetApiId() const {
  return ZDataPool::Instance().Compute<std::int32_t>(Event() + "app_id",
                                                     [](bool present, std::int32_t n) { return present ? n + 1 : 0; });
}

std::string ParamText(const std::optional<std::int32_t>& value) {
  return value ? std::to_string(*value) : std::string("null");
}
std::string ParamText(std::int64_t value) { return std::to_string(value); }
// Stream formatting keeps six significant digits and no trailing zeros: 0.5 stays "0.5", where
// std::to_string would give "0.500000", and 1234567.0 becomes "1.23457e+06".
std::string ParamText(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace Zorvin
