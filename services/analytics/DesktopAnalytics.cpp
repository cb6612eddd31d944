// DesktopAnalytics: the dependency check of the settings, and analytics events as JSON lines.
#include "services/analytics/DesktopAnalytics.h"

#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "services/ServiceHost.h"

namespace Tavro::Services {

// Records analytics events as JSON lines and answers dependency checks with the status the
// settings name. Events go straight from LogEvent to the writer, and only while collection is on.
// An answer takes a detour: the check queues a closure in _pending, and a host object, made on the
// first check that finds a running world, runs the queue from its tick, so a callback never runs
// inside the call that asked.
const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired:
      return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  return "UnavailableOther";
}

namespace {

DependencyStatus DependencyStatusOfSetting(const std::string& s) {
  if (s == "available") return DependencyStatus::Available;
  if (s == "disabled") return DependencyStatus::UnavailableDisabled;
  if (s == "invalid") return DependencyStatus::UnavailableInvalid;
  if (s == "missing") return DependencyStatus::UnavailableMissing;
  if (s == "permission") return DependencyStatus::UnavailablePermission;
  if (s == "update_required") return DependencyStatus::UnavailableUpdaterequired;
  if (s == "updating") return DependencyStatus::UnavailableUpdating;
  // Matching is exact and case-sensitive, so a misspelt setting ends here too.
  return DependencyStatus::UnavailableOther;
}

}  // namespace

DesktopAnalytics::DesktopAnalytics(AnalyticsSettings settings) : _settings(std::move(settings)), _writer("analytics") {}

DesktopAnalytics::~DesktopAnalytics() {
  // The tick captures this, so it is detached before the host is destroyed.
  if (auto* host = _host.get()) {
    host->tick = nullptr;
    eng::Destroy(host->gameObject());
  }
}

void DesktopAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone) {
  if (!_host && eng::World::TryCurrent()) {
    _host = ServiceHost::Create("AnalyticsService");
    _host->tick = [this](double) {
      // Taking the queue out first lets a callback start another check: its answer lands in
      // _pending for the next tick instead of growing the vector being looped over.
      auto due = std::move(_pending);
      _pending.clear();
      for (auto& f : due) f();
    };
  }
  if (!_host) {
    eng::Debug::LogError("analytics: no running world to answer the dependency check in");
    return;
  }
  const DependencyStatus status = DependencyStatusOfSetting(_settings.dependencies);
  _pending.push_back([cb = std::move(onDone), status] {
    if (cb) cb(status);
  });
}

void DesktopAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
  _collecting = enabled;
  _writer.Write("collection_enabled", {{"enabled", enabled}});
}

void DesktopAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  if (!_collecting) return;
  // Starts as an object so an event without parameters logs {} rather than null; a repeated name
  // keeps its first position with the last value.
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const auto& p : parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
  _writer.Write(name, {{"params", std::move(params)}});
}

}  // namespace Tavro::Services
