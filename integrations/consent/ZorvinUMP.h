// ZorvinUMP: the consent flow before any ad is requested. It may reset the stored consent once per
// install at the remote config's request, refreshes the consent state, shows the consent form when
// one is required, and then lets the ads manager start the ad mediation, whatever the answer.
// Depends on services/consent, sdk/config (ZorvinUMPConfig) and engine/store.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "sdk/core/Core/ZEvent.h"
#include "services/consent/Consent.h"

namespace Zorvin {

/// Static, main thread only.
class ZorvinUMP {
 public:
  /// Stored-settings key set to 1 once the remote reset of the consent choice has been done.
  static constexpr const char* kResetKey = "z_reset_cmp";

  /// Starts the flow: `onMediationStart` runs exactly once per flow, after a failed update or after
  /// the form step, whatever the player chose; `onAdsAllowed` (may be empty) runs after it when ads
  /// may be requested. A flow asked for while one is running replaces it (the earlier flow's
  /// answers are ignored), so the start-up still runs once.
  static void ShowConsentForm(std::function<void()> onMediationStart, std::function<void()> onAdsAllowed);

  /// The consent SDK (the desktop stand-in with the services.json settings unless one was set).
  static Tavro::Services::IConsent& Consent();
  /// Uses `consent` from now on (tests; the settings screen reaches the same object via Consent()).
  static void UseConsent(std::unique_ptr<Tavro::Services::IConsent> consent);
  /// Whether a consent SDK was made or set.
  static bool HasConsent();
  /// Whether a flow has started and not yet run its mediation start-up.
  static bool FlowRunning();
  /// Raised (null sender, empty arguments) at the end of each flow, after the mediation start-up.
  static inline ZEvent OnFlowEnded;
  /// How many flows have reached their end (the mediation start-up) in this process.
  static int FlowsEnded();

  /// Forgets the consent SDK and every callback (tests: a new process).
  static void ResetForTests();

 private:
  static void OnConsentInfoUpdated(int flow, const std::optional<Tavro::Services::ConsentError>& error);
  static void OnFormDismissed(int flow, const std::optional<Tavro::Services::ConsentError>& error);
  static void EndFlow(int flow);
};

}  // namespace Zorvin
