// DesktopAnalytics: the analytics SDK's desktop stand-in, writing every logged event to
// <data-dir>/services/analytics.jsonl. Depends on JsonLinesWriter, ServiceHost and ServiceSettings.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "services/JsonLinesWriter.h"
#include "services/ServiceSettings.h"
#include "services/analytics/Analytics.h"

namespace Tavro::Services {

class ServiceHost;

/// Line (docs/services.md): {"time","event":<name>,"params":{...in the order given}}; the switch of
/// the collection writes {"event":"collection_enabled","enabled"}. Events logged while the collection
/// is off are dropped, as the real SDK does. Main thread only.
class DesktopAnalytics : public IAnalytics {
 public:
  DesktopAnalytics() : DesktopAnalytics(AnalyticsSettings{}) {}
  explicit DesktopAnalytics(AnalyticsSettings settings);
  ~DesktopAnalytics() override;
  void CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone) override;
  void SetAnalyticsCollectionEnabled(bool enabled) override;
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
  const std::string& path() const { return _writer.path(); }

 private:
  AnalyticsSettings _settings;
  JsonLinesWriter _writer;
  bool _collecting = true;
  std::vector<std::function<void()>> _pending;
  eng::Ref<ServiceHost> _host;
};

}  // namespace Tavro::Services
