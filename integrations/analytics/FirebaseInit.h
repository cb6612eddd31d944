// FirebaseInit: starts the analytics service's SDK (its dependency check, then data collection).
// AndroidReferrer: the install-referrer lookup as the game calls it. Depends on services/analytics and
// services/referrer.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "services/analytics/Analytics.h"
#include "services/referrer/InstallReferrer.h"

namespace Zorvin::Integrations {

/// On its first activation in a process, checks the SDK's dependencies; when they are available,
/// sets IsInitialized and switches collection on. Unavailable: logged, the game runs on.
class FirebaseInit : public eng::Component {
 public:
  static inline bool IsInitialized = false;
  void OnEnable() override;

  /// The analytics SDK (the desktop stand-in with the services.json settings unless one was set).
  static Tavro::Services::IAnalytics& Sdk();
  static void UseSdk(std::unique_ptr<Tavro::Services::IAnalytics> sdk);
  /// Forgets the SDK, the flag and the first activation (tests: a new process).
  static void ResetForTests();
};

/// Main thread only.
class AndroidReferrer {
 public:
  /// Asks for the install referrer: `success` gets the referrer text; on an error, "Error occurred!",
  /// the message and the response code are logged and `fail` (may be empty) gets the message, or
  /// "Unknown" without one.
  static void GetInstallReferrer(std::function<void(const std::string&)> success,
                                 std::function<void(const std::string&)> fail);
  /// The plug-in (the desktop stand-in unless one was set).
  static void UsePlugin(std::unique_ptr<Tavro::Services::IInstallReferrer> plugin);
  static void ResetForTests();
};

}  // namespace Zorvin::Integrations
