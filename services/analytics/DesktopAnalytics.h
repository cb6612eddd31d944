// DesktopAnalytics: the analytics SDK's desktop stand-in, writing every logged event to
// <data-dir>/services/analytics.jsonl. Depends on JsonLinesWriter.
#pragma once

#include "services/JsonLinesWriter.h"
#include "services/analytics/Analytics.h"

namespace Tavro::Services {

/// Line (docs/services.md): {"time","event":<name>,"params":{...in the order given}}. Main thread only.
class DesktopAnalytics : public IAnalytics {
 public:
  DesktopAnalytics() : _writer("analytics") {}
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
  const std::string& path() const { return _writer.path(); }

 private:
  JsonLinesWriter _writer;
};

}  // namespace Tavro::Services
