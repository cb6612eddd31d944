// Analytics: the analytics service's SDK as the game's ads use it (named events with parameters).
// Depends on the standard library only.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace Tavro::Services {

/// One event parameter: a name and a text, a whole number or a double.
struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, std::int64_t, double> value;
};

/// The analytics SDK's calls. Main thread only.
class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  /// Logs the event `name` with its parameters, kept in the order given.
  virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

}  // namespace Tavro::Services
