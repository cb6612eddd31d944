// Consent: the consent SDK's calls as the game's consent flow uses them (update the consent
// information, show the form when required, ask whether ads may be requested, change the answer
// later). Depends on the standard library only.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Tavro::Services {

/// The consent state of this install.
enum class ConsentStatus {
  Unknown,      ///< not known yet: no answer stored and no update done
  Required,     ///< the player must be asked (no answer stored)
  NotRequired,  ///< the player is where no consent is needed
  Obtained,     ///< the player answered (whatever the answer)
};
/// "UNKNOWN", "REQUIRED", "NOT_REQUIRED", "OBTAINED".
const char* ConsentStatusName(ConsentStatus status);

/// Parameters of a consent-information update.
struct ConsentRequestParameters {
  /// Whether the player is tagged as under the age of consent.
  bool tagForUnderAgeOfConsent = false;
};

/// A failed consent call: a code and a message for the log.
struct ConsentError {
  int code = 0;
  std::string message;
};

/// Called once with no error on success, or with the error.
using ConsentCallback = std::function<void(const std::optional<ConsentError>& error)>;

/// The consent SDK. Callbacks run on the main thread, from the frame after the call at the earliest
/// (never inside the call). Main thread only.
class IConsent {
 public:
  virtual ~IConsent() = default;
  /// Asks for callbacks on the main thread (the desktop has only that thread; the call is kept).
  virtual void SetCallbacksOnMainThread(bool on) = 0;
  /// Forgets the stored answer: the next update finds consent required again.
  virtual void ResetConsentInformation() = 0;
  virtual ConsentStatus GetConsentStatus() const = 0;
  /// Refreshes the consent state; `onDone` gets an error when it could not (no network).
  virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, ConsentCallback onDone) = 0;
  /// When the state says the player must be asked, shows the form and calls `onDismissed` once the
  /// player answered; otherwise calls it at once (next frame). This callback is the end of the consent
  /// flow: whatever the answer, the ad mediation may start from it.
  virtual void LoadAndShowConsentFormIfRequired(ConsentCallback onDismissed) = 0;
  /// Whether ads may be requested: an answer was given or none is needed.
  virtual bool CanRequestAds() const = 0;
  /// Shows the form again so the player can change the answer (the settings screen's button);
  /// `onDismissed` runs once the new answer is stored.
  virtual void ShowOptionsForm(ConsentCallback onDismissed) = 0;
};

}  // namespace Tavro::Services
