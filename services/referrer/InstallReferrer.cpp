// DesktopInstallReferrer: no install referrer on the desktop.
#include "services/referrer/InstallReferrer.h"

#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "services/ServiceHost.h"

namespace Tavro::Services {

// The tick function captures `this`, so it is cleared before the host object is destroyed.
DesktopInstallReferrer::~DesktopInstallReferrer() {
  if (auto* host = _host.get()) {
    host->tick = nullptr;
    eng::Destroy(host->gameObject());
  }
}

void DesktopInstallReferrer::GetInstallReferrer(std::function<void(const ReferrerResult&)> onDone) {
  // The host is made on the first lookup that finds a current World and is then reused by later
  // lookups.
  if (!_host && eng::World::TryCurrent()) {
    _host = ServiceHost::Create("InstallReferrerService");
    _host->tick = [this](double) {
      // The queue is emptied before the callbacks run, so one that asks again adds to a fresh
      // `_pending` and is answered on the next tick.
      auto due = std::move(_pending);
      _pending.clear();
      for (auto& f : due) f();
    };
  }
  if (!_host) {
    eng::Debug::LogError("install referrer: no running world to answer in");
    return;
  }
  _pending.push_back([cb = std::move(onDone)] {
    ReferrerResult result;
    result.error = ReferrerError{kFeatureNotSupported, std::string("not available")};
    if (cb) cb(result);
  });
}

}  // namespace Tavro::Services
