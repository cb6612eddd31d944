// DesktopAnalytics: analytics events as JSON lines.
#include "services/analytics/DesktopAnalytics.h"

namespace Tavro::Services {

void DesktopAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const auto& p : parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
  _writer.Write(name, {{"params", std::move(params)}});
}

}  // namespace Tavro::Services
