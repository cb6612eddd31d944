// Attribution: the attribution service's SDK as the game uses it: start-up, the conversion listener,
// in-app events and ad revenue.
// Depends on the standard library only.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Tavro::Services {

/// One ad impression's revenue as the attribution service records it.
struct AdRevenue {
  std::string network;           ///< the ad network that filled the impression
  std::string mediationNetwork;  ///< the mediation service that served it
  double amount = 0;             ///< revenue in `currency`
  std::string currency = "USD";  ///< ISO 4217 code
  /// Further parameters, kept in the order given ("ad_unit_name", "ad_format", ...).
  std::vector<std::pair<std::string, std::string>> extra;
};

/// Told by the attribution SDK what it learnt about the install. Called on the main thread, never
/// inside the call that caused it.
class IConversionListener {
 public:
  virtual ~IConversionListener() = default;
  /// The conversion data as the SDK delivers it: a JSON object text.
  virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
  virtual void onConversionDataFail(const std::string& error) = 0;
  virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
  virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

/// The attribution SDK's calls. Main thread only.
class IAttribution {
 public:
  virtual ~IAttribution() = default;
  /// The id the SDK reports the player under.
  virtual void SetCustomerUserId(const std::string& id) = 0;
  /// Readies the SDK; `listener` (may be null; must outlive the SDK or be unset by a later call)
  /// hears the conversion data once the SDK has started.
  virtual void InitSDK(const std::string& devKey, const std::string& appId, IConversionListener* listener) = 0;
  /// Starts the SDK (once; later calls are ignored): the conversion data follows.
  virtual void StartSDK() = 0;
  /// Starts the ad-revenue module.
  virtual void StartAdRevenue() = 0;
  /// The SDK's id of this install (empty before InitSDK).
  virtual std::string GetAppsFlyerId() = 0;
  /// Sends an in-app event by name, without parameters.
  virtual void SendEvent(const std::string& name) = 0;
  /// Records the revenue of one ad impression.
  virtual void LogAdRevenue(const AdRevenue& revenue) = 0;
};

}  // namespace Tavro::Services
