// Analytics: the analytics service's SDK as the game uses it: the dependency check, the collection
// switch and named events with parameters.
// Depends on the standard library only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace Tavro::Services {

/// One event parameter: a name and a text, a whole number or a double.
struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, std::int64_t, double> value;
};

/// The answer of the dependency check.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};
/// The status's name ("Available", "UnavailableMissing", ...).
const char* DependencyStatusName(DependencyStatus status);

/// The analytics SDK's calls. Main thread only.
class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  /// Checks (and where it can, fixes) what the SDK needs; `onDone` runs in a later frame.
  virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone) = 0;
  /// Switches the collection of events on or off.
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  /// Logs the event `name` with its parameters, kept in the order given.
  virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

}  // namespace Tavro::Services
