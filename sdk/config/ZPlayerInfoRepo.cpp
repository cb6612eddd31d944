// ZPlayerInfoRepo: cached pool-backed counters and dates.
#include "sdk/config/ZPlayerInfoRepo.h"

#include <ctime>
#include <mutex>

#include "sdk/config/ZDeviceInfoRepo.h"
#include "sdk/config/ZorvinConfig.h"
#include "sdk/core/Utils/Money.h"

namespace Zorvin {
namespace {

using namespace std::chrono;

// The caches. Values are loaded outside the lock (a pool call may wait for its key) and stored under
// it; two threads that load at once get the same value because the pool operation is atomic per key.
struct Caches {
  std::optional<std::int64_t> firstLogIn;
  std::optional<std::int32_t> activeDays;
  std::optional<std::string> accountId;
  std::optional<std::int32_t> maxLevel;
  std::optional<std::int32_t> sessionId;
  std::optional<std::string> installVersion;
  bool inAppLoaded = false;
  std::int32_t inAppCount = 0;
  InAppDataMap inAppData;
  // The outer optional tells whether a value has been cached, the inner one holds the value
  // itself, which may be none. A plain optional could not tell "not read yet" from "set to none".
  std::optional<std::optional<std::int32_t>> firstInAppLv;
  std::optional<std::optional<DateTime>> firstInAppDate;
  // A separate flag is needed because none is a valid loaded value of adLtv.
  bool adLoaded = false;
  std::optional<double> adLtv;
};

// Recursive because SetMaxPassedLevel holds it while MaxPassedLevel locks it again through Cached;
// a plain mutex would deadlock there.
std::recursive_mutex gPlayerInfoMutex;
Caches gCaches;

ZDataPool& Pool() { return ZDataPool::Instance(); }

// Fills the count and the currency map together, reading the pool without holding the lock.
// Callers lock again afterwards to use the values.
void LoadInApp() {
  {
    std::lock_guard lock(gPlayerInfoMutex);
    if (gCaches.inAppLoaded) return;
  }
  auto count = Pool().GetOrSet<std::int32_t>(ZPlayerInfoRepo::InApp::kCountKey, 0);
  auto data = Pool().GetOrSet<InAppDataMap>(ZPlayerInfoRepo::InApp::kLtvKey, InAppDataMap{});
  std::lock_guard lock(gPlayerInfoMutex);
  // Another thread may have finished loading in the meantime, and a setter may already have
  // changed the cache. The values read here are then older and are dropped.
  if (gCaches.inAppLoaded) return;
  gCaches.inAppCount = count;
  gCaches.inAppData = std::move(data);
  gCaches.inAppLoaded = true;
}

void LoadAd() {
  {
    std::lock_guard lock(gPlayerInfoMutex);
    if (gCaches.adLoaded) return;
  }
  auto ltv = Pool().GetOrSet<std::optional<double>>(ZPlayerInfoRepo::Ad::kAdLtvKey, std::nullopt);
  std::lock_guard lock(gPlayerInfoMutex);
  if (gCaches.adLoaded) return;
  gCaches.adLtv = ltv;
  gCaches.adLoaded = true;
}

// Reads a cached member, or loads it with `load` and caches it.
template <class T, class Load>
T Cached(std::optional<T> Caches::*member, Load&& load) {
  {
    std::lock_guard lock(gPlayerInfoMutex);
    if (gCaches.*member) return *(gCaches.*member);
  }
  // `load` may itself go through Cached: the one in ActiveDays calls FirstLoginDate, which reads
  // firstLogIn this way.
  T value = load();
  std::lock_guard lock(gPlayerInfoMutex);
  // A value cached while `load` ran wins, so a setter's newer value is not overwritten by the one
  // just read.
  if (!(gCaches.*member)) gCaches.*member = value;
  return *(gCaches.*member);
}

}  // namespace

void InAppData::Update(double amount) {
  // Rounding the sum as well as the amount keeps binary fractions from piling up: 0.1 + 0.2 gives
  // 0.30000000000000004, which is kept as 0.3.
  total = RoundToCents(total + RoundToCents(amount));
  if (amount > max) max = RoundToCents(amount);
  count += 1;
}

std::int64_t ZPlayerInfoRepo::FirstLogInMillis() {
  // The current time counts only when the key has no value yet, so the first call of an
  // installation fixes the date for later runs.
  return Cached(&Caches::firstLogIn,
                [] { return Pool().GetOrSet<std::int64_t>(kCreateDateKey, ZTime::CurrentTimeMillis()); });
}

DateTime ZPlayerInfoRepo::FirstLogInDateTime() { return DateTime::FromUnixMillis(FirstLogInMillis(), true); }

year_month_day ZPlayerInfoRepo::FirstLoginDate() { return FirstLogInDateTime().Date(); }

std::int32_t ZPlayerInfoRepo::ActiveDays() {
  return Cached(&Caches::activeDays, [] {
    auto first = local_days(FirstLoginDate());
    auto today = local_days(DateTime::Now().Date());
    // Counts calendar days, not spans of 24 hours: from 23:50 on one day to 00:10 on the next is
    // 1.
    auto whole = static_cast<std::int32_t>((today - first).count());
    // The difference is just the starting value for a missing key; a stored count takes
    // precedence. A clock set back gives a negative difference, for example -2, which becomes 0.
    return Pool().GetOrSet<std::int32_t>(kActiveDaysKey, whole > 0 ? whole : 0);
  });
}

void ZPlayerInfoRepo::SetActiveDays(std::int32_t value) {
  {
    std::lock_guard lock(gPlayerInfoMutex);
    gCaches.activeDays = value;
  }
  Pool().Save<std::int32_t>(kActiveDaysKey, value);
}

std::string ZPlayerInfoRepo::AccountID() {
  return Cached(&Caches::accountId,
                [] { return Pool().GetOrDefault<std::string>(kAccountIdKey, ZDeviceInfoRepo::DeviceId()); });
}

std::optional<std::string> ZPlayerInfoRepo::AbTestingVariable() { return ZConfigRepo::RunningAbTesting(); }

std::string ZPlayerInfoRepo::AbTestingValue() { return ZorvinConfig::AbTestingString(); }

std::int32_t ZPlayerInfoRepo::MaxPassedLevel() {
  return Cached(&Caches::maxLevel, [] { return Pool().GetOrSet<std::int32_t>(kMaxLevelKey, 0); });
}

void ZPlayerInfoRepo::SetMaxPassedLevel(std::int32_t value) {
  // Held across the compare and the store so two raisers cannot lower each other's value.
  std::lock_guard lock(gPlayerInfoMutex);
  // Equal or lower values write nothing: with 7 reached, 5 and 7 return here and 8 is stored.
  if (value <= MaxPassedLevel()) return;
  gCaches.maxLevel = value;
  Pool().Save<std::int32_t>(kMaxLevelKey, value);
}

std::int32_t ZPlayerInfoRepo::SessionId() {
  // Held across the pool read and save, so two first callers cannot both count the session.
  std::lock_guard lock(gPlayerInfoMutex);
  if (!gCaches.sessionId) {
    // The first call in a process moves the stored count on by one (0 to 1 on a first run, 4 to 5
    // later); further calls return the cached number.
    std::int32_t next = Pool().GetOrSet<std::int32_t>(kSessionCountKey, 0) + 1;
    Pool().Save<std::int32_t>(kSessionCountKey, next);
    gCaches.sessionId = next;
  }
  return *gCaches.sessionId;
}

std::string ZPlayerInfoRepo::InstallVersion() {
  return Cached(&Caches::installVersion,
                [] { return Pool().GetOrSet<std::string>(kInstallVersionKey, ZDeviceInfoRepo::AppVersion()); });
}

std::int32_t ZPlayerInfoRepo::InApp::InAppCount() {
  LoadInApp();
  std::lock_guard lock(gPlayerInfoMutex);
  return gCaches.inAppCount;
}

void ZPlayerInfoRepo::InApp::SetInAppCount(std::int32_t value) {
  // Loading first marks the cache as loaded; otherwise a later load would replace the new count
  // with the one it reads from the pool.
  LoadInApp();
  {
    std::lock_guard lock(gPlayerInfoMutex);
    gCaches.inAppCount = value;
  }
  Pool().Save<std::int32_t>(kCountKey, value);
}

std::optional<std::int32_t> ZPlayerInfoRepo::InApp::FirstInAppLv() {
  {
    std::lock_guard lock(gPlayerInfoMutex);
    if (gCaches.firstInAppLv) return *gCaches.firstInAppLv;
  }
  // Without this check, merely asking would store the current level as that of the first purchase.
  // The none is not cached, so a later call looks again.
  if (!Pool().HasKey(kFirstLevelKey)) return std::nullopt;
  auto stored = Pool().GetOrSet<std::optional<std::int32_t>>(kFirstLevelKey, MaxPassedLevel());
  std::lock_guard lock(gPlayerInfoMutex);
  if (!gCaches.firstInAppLv) gCaches.firstInAppLv = stored;
  return *gCaches.firstInAppLv;
}

void ZPlayerInfoRepo::InApp::SetFirstInAppLv(std::optional<std::int32_t> value) {
  {
    std::lock_guard lock(gPlayerInfoMutex);
    gCaches.firstInAppLv = value;
  }
  Pool().Save<std::optional<std::int32_t>>(kFirstLevelKey, value);
}

std::optional<DateTime> ZPlayerInfoRepo::InApp::FirstInAppDate() {
  {
    std::lock_guard lock(gPlayerInfoMutex);
    if (gCaches.firstInAppDate) return *gCaches.firstInAppDate;
  }
  // As with the level, a query must not create the date. The UTC time below serves only if the key
  // vanishes after this check.
  if (!Pool().HasKey(kFirstDayKey)) return std::nullopt;
  auto stored = Pool().GetOrSet<std::optional<DateTime>>(kFirstDayKey, DateTime::UtcNow());
  std::lock_guard lock(gPlayerInfoMutex);
  if (!gCaches.firstInAppDate) gCaches.firstInAppDate = stored;
  return *gCaches.firstInAppDate;
}

void ZPlayerInfoRepo::InApp::SetFirstInAppDate(std::optional<DateTime> value) {
  // Converted before both writes, so the cache and the pool hold the same UTC value.
  if (value) value = value->ToUtc();
  {
    std::lock_guard lock(gPlayerInfoMutex);
    gCaches.firstInAppDate = value;
  }
  Pool().Save<std::optional<DateTime>>(kFirstDayKey, value);
}

std::optional<std::string> ZPlayerInfoRepo::InApp::FirstInAppDateStr() {
  auto date = FirstInAppDate();
  if (!date) return std::nullopt;
  return ZTime::DateToString(date->Date());
}

InAppDataMap ZPlayerInfoRepo::InApp::InAppDataByCurrency() {
  LoadInApp();
  std::lock_guard lock(gPlayerInfoMutex);
  return gCaches.inAppData;
}

InAppData ZPlayerInfoRepo::InApp::InAppLtv() {
  LoadInApp();
  std::lock_guard lock(gPlayerInfoMutex);
  const InAppData* best = nullptr;
  for (const auto& [code, data] : gCaches.inAppData) {
    // The currency with the most purchases wins, whatever its total: three of 1.00 beat one of
    // 50.00. On a tie the first in map order stays, and entries without purchases are skipped.
    if (data.count > 0 && (!best || data.count > best->count)) best = &data;
  }
  if (!best) return InAppData{0, "unknown", 0, 0};
  return *best;
}

void ZPlayerInfoRepo::InApp::Update(double amount, const std::string& currencyCode) {
  LoadInApp();
  InAppDataMap snapshot;
  {
    std::lock_guard lock(gPlayerInfoMutex);
    auto it = gCaches.inAppData.find(currencyCode);
    if (it == gCaches.inAppData.end())
      it = gCaches.inAppData.emplace(currencyCode, InAppData{0, currencyCode, 0, 0}).first;
    it->second.Update(amount);
    snapshot = gCaches.inAppData;
    // Saved under the lock so that two purchases cannot store their maps in the wrong order.
    Pool().Save<InAppDataMap>(kLtvKey, snapshot);
  }
}

// Part of the stored data's format: a change to this text or to ToString's names would leave the
// existing counts under keys that are no longer read.
std::string ZPlayerInfoRepo::Ad::KeyOf(AdType adType) { return "Analytic_SDK_Data_" + ToString(adType) + "_Ad_Count"; }

ZConcurrentDict<AdType, std::int32_t>& ZPlayerInfoRepo::Ad::Cache() {
  static ZConcurrentDict<AdType, std::int32_t> cache;
  return cache;
}

std::int32_t ZPlayerInfoRepo::Ad::AdCountOf(AdType adType) {
  return Cache().Compute(adType, [adType](bool present, std::int32_t cached) {
    return present ? cached : Pool().GetOrSet<std::int32_t>(KeyOf(adType), 0);
  });
}

std::int32_t ZPlayerInfoRepo::Ad::IncrementAdCount(AdType adType) {
  return Cache().Compute(adType, [adType](bool, std::int32_t) {
    // The pool's count is raised and its result replaces the cached one, so an increment is right
    // even when AdCountOf has not loaded the type yet. A missing key gives 1.
    return Pool().Compute<std::int32_t>(KeyOf(adType),
                                        [](bool has, std::int32_t value) { return has ? value + 1 : 1; });
  });
}

std::optional<double> ZPlayerInfoRepo::Ad::AdLtv() {
  LoadAd();
  std::lock_guard lock(gPlayerInfoMutex);
  return gCaches.adLtv;
}

void ZPlayerInfoRepo::Ad::SetAdLtv(std::optional<double> value) {
  LoadAd();
  {
    std::lock_guard lock(gPlayerInfoMutex);
    gCaches.adLtv = value;
  }
  Pool().Save<std::optional<double>>(kAdLtvKey, value);
}

OrderedJson ZPlayerInfoRepo::SelfDefine::Properties() {
  OrderedJson stored = Pool().GetOrDefault<OrderedJson>(kPropertiesKey, OrderedJson::object());
  // A stored value of another JSON type reads as an empty object, so callers can rely on getting
  // an object.
  return stored.is_object() ? stored : OrderedJson::object();
}

void ZPlayerInfoRepo::SelfDefine::AddProperties(const OrderedJson& properties) {
  if (!properties.is_object()) return;
  // One read-modify-write under the pool's key lock, so concurrent merges keep each other's entries.
  Pool().Compute<OrderedJson>(kPropertiesKey, [&](bool has, OrderedJson stored) {
    OrderedJson merged = has && stored.is_object() ? std::move(stored) : OrderedJson::object();
    // Merges the top level only: {"a":1,"b":2} with {"b":3} gives {"a":1,"b":3}, and a nested
    // object is replaced whole.
    for (auto it = properties.begin(); it != properties.end(); ++it) merged[it.key()] = it.value();
    return merged;
  });
}

// Drops the caches but leaves the pool's data, so the next SessionId call counts a new session, as
// a restart would.
void ZPlayerInfoRepo::ResetForTests() {
  {
    std::lock_guard lock(gPlayerInfoMutex);
    gCaches = Caches{};
  }
  Ad::Cache().Clear();
}

}  // namespace Zorvin
