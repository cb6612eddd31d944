// Attribution: the attribution service's SDK as the game's ads use it (in-app events, ad revenue).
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

/// The attribution SDK's calls. Main thread only.
class IAttribution {
 public:
  virtual ~IAttribution() = default;
  /// Sends an in-app event by name, without parameters.
  virtual void SendEvent(const std::string& name) = 0;
  /// Records the revenue of one ad impression.
  virtual void LogAdRevenue(const AdRevenue& revenue) = 0;
};

}  // namespace Tavro::Services
