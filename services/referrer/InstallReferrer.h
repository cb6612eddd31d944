// InstallReferrer: the platform's install-referrer lookup, and its desktop stand-in (the desktop
// has no install referrer: every lookup answers "not available"). Depends on ServiceHost.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Tavro::Services {

class ServiceHost;

/// A failed lookup: the plug-in's response code and its message, when it gives one.
struct ReferrerError {
  /// The platform's codes: 1 service unavailable, 2 feature not supported, 3 developer error.
  int code = 0;
  std::optional<std::string> message;
};

/// What a lookup answers: the referrer text, or an error.
struct ReferrerResult {
  std::optional<std::string> referrer;
  std::optional<ReferrerError> error;
};

/// The install-referrer plug-in's call. Main thread only.
class IInstallReferrer {
 public:
  virtual ~IInstallReferrer() = default;
  /// Asks for the install referrer; `onDone` runs in a later frame.
  virtual void GetInstallReferrer(std::function<void(const ReferrerResult&)> onDone) = 0;
};

/// The desktop stand-in: answers code 2 (feature not supported), "not available".
class DesktopInstallReferrer : public IInstallReferrer {
 public:
  static constexpr int kFeatureNotSupported = 2;
  ~DesktopInstallReferrer() override;
  void GetInstallReferrer(std::function<void(const ReferrerResult&)> onDone) override;

 private:
  std::vector<std::function<void()>> _pending;
  eng::Ref<ServiceHost> _host;
};

}  // namespace Tavro::Services
