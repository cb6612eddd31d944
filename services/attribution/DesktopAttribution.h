// DesktopAttribution: the attribution SDK's desktop stand-in, writing what it is sent to
// <data-dir>/services/attribution.jsonl. Depends on JsonLinesWriter.
#pragma once

#include "services/JsonLinesWriter.h"
#include "services/attribution/Attribution.h"

namespace Tavro::Services {

/// Lines (docs/services.md): {"time","event":"in_app_event","name"} and {"time","event":"ad_revenue",
/// "network","mediation_network","amount","currency","extra":{...in order}}. Main thread only.
class DesktopAttribution : public IAttribution {
 public:
  DesktopAttribution() : _writer("attribution") {}
  void SendEvent(const std::string& name) override;
  void LogAdRevenue(const AdRevenue& revenue) override;
  const std::string& path() const { return _writer.path(); }

 private:
  JsonLinesWriter _writer;
};

}  // namespace Tavro::Services
