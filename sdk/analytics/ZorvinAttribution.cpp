// The attribution value holders.
#include "sdk/analytics/ZorvinAttribution.h"

#include <mutex>

namespace Zorvin {

namespace {
// One lock covers both the attribution set and the advertising id.
std::mutex gAttributionMutex;
AttributionValues gValues;
std::optional<std::string> gAdvertisingId;

// Takes a pointer to the member and returns a copy, which is made before the lock is released. A
// reference would let a caller read a string while Publish replaces it.
template <class T>
T Read(T AttributionValues::*member) {
  std::lock_guard lock(gAttributionMutex);
  return gValues.*member;
}
}  // namespace

using A = AttributionValues;
// Each accessor here locks for itself, so two calls in a row may straddle a Publish and mix old
// and new values. Most members share the string type, so naming the wrong one would still compile.
std::string ZorvinAppsFlyerAndAdjust::AppsflyerID() { return Read(&A::appsflyerID); }
std::string ZorvinAppsFlyerAndAdjust::AppsflyerAdgroupID() { return Read(&A::appsflyerAdgroupID); }
std::string ZorvinAppsFlyerAndAdjust::AppsflyerOrigCost() { return Read(&A::appsflyerOrigCost); }
std::string ZorvinAppsFlyerAndAdjust::AppsflyerAfCostCurrency() { return Read(&A::appsflyerAfCostCurrency); }
// The same template serves the flags, with T deduced as bool.
bool ZorvinAppsFlyerAndAdjust::AppsflyerIsFirstLaunch() { return Read(&A::appsflyerIsFirstLaunch); }
std::string ZorvinAppsFlyerAndAdjust::AppsflyerCampaignID() { return Read(&A::appsflyerCampaignID); }
std::string ZorvinAppsFlyerAndAdjust::AppsflyerAfCid() { return Read(&A::appsflyerAfCid); }
std::string ZorvinAppsFlyerAndAdjust::AppsflyerMediaSource() { return Read(&A::appsflyerMediaSource); }
std::string ZorvinAppsFlyerAndAdjust::AppsflyerAdvertisingID() { return Read(&A::appsflyerAdvertisingID); }
std::string ZorvinAppsFlyerAndAdjust::AppsflyerAfStatus() { return Read(&A::appsflyerAfStatus); }
std::string ZorvinAppsFlyerAndAdjust::AppsflyerCostCentsUsd() { return Read(&A::appsflyerCostCentsUsd); }
std::string ZorvinAppsFlyerAndAdjust::AppsflyerAfCostValue() { return Read(&A::appsflyerAfCostValue); }
std::string ZorvinAppsFlyerAndAdjust::AppsflyerAfCostModel() { return Read(&A::appsflyerAfCostModel); }
std::string ZorvinAppsFlyerAndAdjust::AppsflyerAfAD() { return Read(&A::appsflyerAfAD); }
bool ZorvinAppsFlyerAndAdjust::AppsflyerIsRetargeting() { return Read(&A::appsflyerIsRetargeting); }
std::string ZorvinAppsFlyerAndAdjust::AppsflyerAdgroup() { return Read(&A::appsflyerAdgroup); }

// Copies the whole set under a single lock, so its fields all come from the same Publish; use it
// when several values must match.
AttributionValues ZorvinAppsFlyerAndAdjust::Values() {
  std::lock_guard lock(gAttributionMutex);
  return gValues;
}

// Replaces the set and merges nothing: a field the caller leaves at its default becomes empty or
// false, even if it held a value before.
void ZorvinAppsFlyerAndAdjust::Publish(AttributionValues values) {
  std::lock_guard lock(gAttributionMutex);
  gValues = std::move(values);
}

// Returns none until a value has been set.
std::optional<std::string> ZorvinAdvertisingId::zorvinAdvertisingId() {
  std::lock_guard lock(gAttributionMutex);
  return gAdvertisingId;
}

// Passing none clears a stored id.
void ZorvinAdvertisingId::SetZorvinAdvertisingId(std::optional<std::string> value) {
  std::lock_guard lock(gAttributionMutex);
  gAdvertisingId = std::move(value);
}

}  // namespace Zorvin
