// DesktopAttribution: the attribution SDK's desktop stand-in, writing what it is sent to
// <data-dir>/services/attribution.jsonl and reporting the conversion data that the services settings
// describe. Depends on JsonLinesWriter, ServiceHost, ServiceSettings and engine/store.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "services/JsonLinesWriter.h"
#include "services/ServiceSettings.h"
#include "services/attribution/Attribution.h"

namespace Tavro::Services {

class ServiceHost;

/// Lines (docs/services.md): init, start, ad_revenue_start, conversion_data, conversion_failure,
/// in_app_event and ad_revenue. The install's id is made once and kept, with whether a conversion was
/// reported on this install, in <data-dir>/services/attribution_install.json (not in the game's stored
/// settings, so the run dumps stay the same from run to run). Main thread only.
class DesktopAttribution : public IAttribution {
 public:
  /// The install's file, below the data directory.
  static constexpr const char* kInstallFile = "services/attribution_install.json";

  DesktopAttribution() : DesktopAttribution(AttributionSettings{}) {}
  explicit DesktopAttribution(AttributionSettings settings);
  ~DesktopAttribution() override;

  void SetCustomerUserId(const std::string& id) override;
  void InitSDK(const std::string& devKey, const std::string& appId, IConversionListener* listener) override;
  void StartSDK() override;
  void StartAdRevenue() override;
  std::string GetAppsFlyerId() override;
  void SendEvent(const std::string& name) override;
  void LogAdRevenue(const AdRevenue& revenue) override;
  const std::string& path() const { return _writer.path(); }

 private:
  void Tick(double seconds);
  void Deliver();
  void SaveInstall();

  AttributionSettings _settings;
  JsonLinesWriter _writer;
  IConversionListener* _listener = nullptr;
  std::string _customerUserId;
  std::string _id;
  bool _initialized = false;
  bool _started = false;
  bool _launched = false;        // a conversion was reported on this install
  double _untilConversion = -1;  // seconds left; negative: nothing pending
  eng::Ref<ServiceHost> _host;
};

}  // namespace Tavro::Services
