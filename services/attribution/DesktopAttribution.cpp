// DesktopAttribution: attribution calls as JSON lines.
#include "services/attribution/DesktopAttribution.h"

namespace Tavro::Services {

void DesktopAttribution::SendEvent(const std::string& name) { _writer.Write("in_app_event", {{"name", name}}); }

void DesktopAttribution::LogAdRevenue(const AdRevenue& revenue) {
  nlohmann::ordered_json extra = nlohmann::ordered_json::object();
  for (const auto& [key, value] : revenue.extra) extra[key] = value;
  nlohmann::ordered_json fields;
  fields["network"] = revenue.network;
  fields["mediation_network"] = revenue.mediationNetwork;
  fields["amount"] = revenue.amount;
  fields["currency"] = revenue.currency;
  fields["extra"] = std::move(extra);
  _writer.Write("ad_revenue", fields);
}

}  // namespace Tavro::Services
