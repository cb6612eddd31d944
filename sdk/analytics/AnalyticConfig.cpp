// AnalyticConfigs: the current analytics settings record.
#include "sdk/analytics/AnalyticConfig.h"

#include <mutex>

namespace Zorvin {

namespace {
// Keeps one shared settings record, made on first use and replaced after a config download;
// callers hold a shared pointer, so a replacement does not destroy a record still in use.
std::mutex gMutex;
std::shared_ptr<AnalyticConfig> gInstance;
}  // namespace

std::shared_ptr<AnalyticConfig> AnalyticConfigs::Instance() {
  {
    std::lock_guard lock(gMutex);
    if (gInstance) return gInstance;
  }
  // Made without holding the lock, so another thread may store first; its record is then kept and
  // this one dropped.
  auto made = ZorvinConfig::Instance<AnalyticConfig>();
  std::lock_guard lock(gMutex);
  if (!gInstance) gInstance = made;
  return gInstance;
}

void AnalyticConfigs::Refresh() {
  auto made = ZorvinConfig::Instance<AnalyticConfig>();
  std::lock_guard lock(gMutex);
  gInstance = made;
}

void AnalyticConfigs::AssignEvent() {
  static std::once_flag once;
  std::call_once(once, [] { ZorvinConfig::OnUpdateFromNet().Add([](const void*, const EventArgs&) { Refresh(); }); });
}

}  // namespace Zorvin
