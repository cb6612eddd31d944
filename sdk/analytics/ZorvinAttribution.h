// ZorvinAppsFlyerAndAdjust (the attribution values every message carries) and ZorvinAdvertisingId
// (the advertising id holder). The attribution component that fills them comes with the
// integrations; until it has data the texts read as empty and the booleans as false.
#pragma once

#include <optional>
#include <string>

namespace Zorvin {

/// The attribution values published from the last conversion data, one set for the whole run.
struct AttributionValues {
  std::string appsflyerID, appsflyerAdgroupID, appsflyerOrigCost, appsflyerAfCostCurrency;
  bool appsflyerIsFirstLaunch = false;
  std::string appsflyerCampaignID, appsflyerAfCid, appsflyerMediaSource, appsflyerAdvertisingID, appsflyerAfStatus,
      appsflyerCostCentsUsd, appsflyerAfCostValue, appsflyerAfCostModel, appsflyerAfAD;
  bool appsflyerIsRetargeting = false;
  std::string appsflyerAdgroup;
};

/// Read-only static view of the attribution values. Any thread (each read copies under a lock).
class ZorvinAppsFlyerAndAdjust {
 public:
  static std::string AppsflyerID();
  static std::string AppsflyerAdgroupID();
  static std::string AppsflyerOrigCost();
  static std::string AppsflyerAfCostCurrency();
  static bool AppsflyerIsFirstLaunch();
  static std::string AppsflyerCampaignID();
  static std::string AppsflyerAfCid();
  static std::string AppsflyerMediaSource();
  static std::string AppsflyerAdvertisingID();
  static std::string AppsflyerAfStatus();
  static std::string AppsflyerCostCentsUsd();
  static std::string AppsflyerAfCostValue();
  static std::string AppsflyerAfCostModel();
  static std::string AppsflyerAfAD();
  static bool AppsflyerIsRetargeting();
  static std::string AppsflyerAdgroup();
  /// The Adjust counterparts; nothing fills them, they read as empty.
  static std::string AdjustID() { return {}; }
  static std::string AdjustTrackerToken() { return {}; }
  static std::string AdjustNetwork() { return {}; }
  static std::string AdjustCampaign() { return {}; }
  static std::string AdjustAdGroup() { return {}; }
  static std::string AdjustCreative() { return {}; }
  static std::string AdjustCostType() { return {}; }
  static std::string AdjustCostAmount() { return {}; }
  static std::string AdjustCostCurrency() { return {}; }

  /// Every value at once.
  static AttributionValues Values();
  /// Replaces the values (the attribution component, when conversion data arrives or is restored).
  static void Publish(AttributionValues values);
};

/// The advertising id holder. Nothing in the game fills it, so messages leave "advertisingId" out.
class ZorvinAdvertisingId {
 public:
  /// The advertising id, or none. Any thread.
  static std::optional<std::string> zorvinAdvertisingId();
  static void SetZorvinAdvertisingId(std::optional<std::string> value);
};

}  // namespace Zorvin
