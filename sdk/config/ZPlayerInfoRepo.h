// ZPlayerInfoRepo: the player's history with the app (first login, active days, sessions, levels, ad
// counts and revenue, purchases, free-form properties), kept in the data pool. Depends on the data
// pool, ZTime, ZDeviceInfoRepo and the remote config (A/B values).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "sdk/config/ConfigJson.h"
#include "sdk/config/ZConfigCore.h"

namespace Zorvin {

/// Purchase totals in one currency. JSON form: {"count", "isoCurrencyCode", "max", "total"}.
struct InAppData {
  std::int32_t count = 0;
  std::string isoCurrencyCode;
  /// Largest single purchase, in the currency's units.
  double max = 0;
  /// Sum of all purchases, in the currency's units.
  double total = 0;

  /// Adds one purchase of `amount`.
  void Update(double amount);
  bool operator==(const InAppData&) const = default;
};

template <class BasicJson>
void to_json(BasicJson& j, const InAppData& d) {
  j = BasicJson::object();
  j["count"] = d.count;
  j["isoCurrencyCode"] = d.isoCurrencyCode;
  j["max"] = d.max;
  j["total"] = d.total;
}
template <class BasicJson>
void from_json(const BasicJson& j, InAppData& d) {
  try {
    OrderedJson o = OrderedJson::parse(j.dump());
    if (!o.is_object()) ConfigJson::Fail("InAppData", "an object", o);
    InAppData r;
    ConfigJson::ReadMember(o, "count", r.count);
    ConfigJson::ReadMember(o, "isoCurrencyCode", r.isoCurrencyCode);
    ConfigJson::ReadMember(o, "max", r.max);
    ConfigJson::ReadMember(o, "total", r.total);
    d = std::move(r);
  } catch (const ConfigTypeError& e) {
    throw JsonReadException(e.what());
  }
}

/// Purchase totals by currency code, in the order the currencies first appeared.
using InAppDataMap = OrderedStringMap<InAppData>;

/// The player's history. Each member caches its value after the first read; every change goes to
/// the data pool at once (the pool reaches its file at the next game stop). Any thread.
class ZPlayerInfoRepo {
 public:
  static constexpr const char* kCreateDateKey = "CREATE_DATE";
  static constexpr const char* kActiveDaysKey = "Analytic_SDK_Data_Active_Days";
  static constexpr const char* kAccountIdKey = "Analytic_SDK_Data_Account_ID_Key";
  static constexpr const char* kMaxLevelKey = "Analytic_SDK_Data_Max_Level";
  static constexpr const char* kSessionCountKey = "Session_Count";
  static constexpr const char* kInstallVersionKey = "Analytic_SDK_Data_Install_Version";

  /// First start, in milliseconds since 1970-01-01 UTC (stored by the first run).
  static std::int64_t FirstLogInMillis();
  /// The first start, shown in local time (second precision).
  static DateTime FirstLogInDateTime();
  /// The local calendar date of the first start.
  static std::chrono::year_month_day FirstLoginDate();
  /// Days with a run; first value: whole days from the first login's date to today (0 when today is
  /// not later).
  static std::int32_t ActiveDays();
  static void SetActiveDays(std::int32_t value);
  /// The account id: the stored one if something stored it, else the device id.
  static std::string AccountID();
  /// The running A/B test's name from the stored config, or none.
  static std::optional<std::string> AbTestingVariable();
  /// The A/B string of the stored config.
  static std::string AbTestingValue();
  /// Highest passed level (only grows).
  static std::int32_t MaxPassedLevel();
  /// Raises the highest passed level; a value not above the current one is ignored.
  static void SetMaxPassedLevel(std::int32_t value);
  /// This process's session number: the stored count plus one, saved back on the first read.
  static std::int32_t SessionId();
  /// The version that ran first.
  static std::string InstallVersion();

  /// Purchase totals.
  class InApp {
   public:
    static constexpr const char* kCountKey = "Analytic_SDK_Data_In_App_Count";
    static constexpr const char* kFirstLevelKey = "Analytic_SDK_Data_First_In_App_Lv";
    static constexpr const char* kFirstDayKey = "Analytic_SDK_Data_First_In_App_Day";
    static constexpr const char* kLtvKey = "Analytic_SDK_Data_In_App_Ltv";

    static std::int32_t InAppCount();
    static void SetInAppCount(std::int32_t value);
    /// The highest passed level at the first purchase, or none before it.
    static std::optional<std::int32_t> FirstInAppLv();
    static void SetFirstInAppLv(std::optional<std::int32_t> value);
    /// The instant of the first purchase (shown in UTC), or none before it.
    static std::optional<DateTime> FirstInAppDate();
    static void SetFirstInAppDate(std::optional<DateTime> value);
    /// FirstInAppDate's UTC date as "yyyy-MM-dd", or none.
    static std::optional<std::string> FirstInAppDateStr();
    /// Totals by currency code.
    static InAppDataMap InAppDataByCurrency();
    /// The currency with the most purchases (the earlier one on equal counts); a zero record with
    /// currency "unknown" when there is none with a purchase.
    static InAppData InAppLtv();
    /// Adds a purchase of `amount` in `currencyCode` and saves the totals.
    static void Update(double amount, const std::string& currencyCode);
  };

  /// Ad counts and ad revenue.
  class Ad {
   public:
    static constexpr const char* kAdLtvKey = "Analytic_SDK_Data_Ad_Ltv";
    /// The pool key of an ad type's count: "Analytic_SDK_Data_" + name + "_Ad_Count".
    static std::string KeyOf(AdType adType);
    /// The cached counts per ad type.
    static ZConcurrentDict<AdType, std::int32_t>& Cache();
    /// The count of shown ads of a type (loaded from the pool once, then cached).
    static std::int32_t AdCountOf(AdType adType);
    /// Counts one more shown ad of a type in the pool and the cache; gives back the new count.
    static std::int32_t IncrementAdCount(AdType adType);
    /// Ad revenue so far, or none.
    static std::optional<double> AdLtv();
    static void SetAdLtv(std::optional<double> value);
  };

  /// Free-form player properties (attribution data), sent with every config request.
  class SelfDefine {
   public:
    static constexpr const char* kPropertiesKey = "Analytic_SDK_Data_Self_Define_Properties";
    /// The stored properties (an object; empty when none are stored).
    static OrderedJson Properties();
    /// Merges entries into the stored properties (a given key replaces a stored one) and saves them.
    /// Non-object arguments are ignored.
    static void AddProperties(const OrderedJson& properties);
  };

  /// Forgets every cached value, so the next reads go to the data pool (tests: a new process).
  static void ResetForTests();
};

}  // namespace Zorvin
