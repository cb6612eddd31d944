// DesktopConsent: the consent SDK's desktop stand-in. Its form is a dialog of the engine's UI
// ("UI/ConsentDialog") with "Consent", "Do not consent" and "Manage options" (purposes on and off);
// the answer is kept in the engine's stored settings. Depends on engine/core, engine/res, engine/ui,
// engine/store.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "services/ServiceSettings.h"
#include "services/consent/Consent.h"

namespace eng {
class GameObject;
class Toggle;
}  // namespace eng

namespace Tavro::Services {

class ServiceHost;

/// One purpose the player can allow or refuse.
struct ConsentPurpose {
  const char* key;    ///< stored name and the toggle's object name
  const char* label;  ///< what the dialog shows
};

/// The player's stored answer.
struct ConsentChoice {
  /// "consent", "no_consent" or "custom" (chosen through "Manage options").
  std::string answer;
  /// Keys of the allowed purposes, in the order of DesktopConsent::kPurposes.
  std::vector<std::string> purposes;
  bool Allows(const std::string& purpose) const;
};

/// The stand-in. The update answers after `ConsentSettings::updateDelay` seconds of the engine's
/// unscaled clock (or fails, as set); the form is shown only while the status is Required, so a
/// player who answered is not asked again, until ResetConsentInformation or ShowOptionsForm.
/// Main thread only; needs a current World for anything that waits or shows the dialog.
class DesktopConsent : public IConsent {
 public:
  static constexpr const char* kDialogResource = "UI/ConsentDialog";
  /// Object paths of the dialog (docs/services.md).
  static constexpr const char* kConsentPath = "ConsentDialog/Panel/Main/Consent";
  static constexpr const char* kDoNotConsentPath = "ConsentDialog/Panel/Main/DoNotConsent";
  static constexpr const char* kManageOptionsPath = "ConsentDialog/Panel/Main/ManageOptions";
  static constexpr const char* kOptionsPath = "ConsentDialog/Panel/Options";
  static constexpr const char* kSavePath = "ConsentDialog/Panel/Options/Save";
  /// Canvas order of the dialog: above every screen and the ad overlay.
  static constexpr int kSortingOrder = 2000;
  /// Stored-settings keys of the answer.
  static constexpr const char* kAnswerKey = "services_consent_answer";
  static constexpr const char* kPurposesKey = "services_consent_purposes";
  /// Error codes passed to callbacks.
  static constexpr int kErrorNotUpdated = 1;
  static constexpr int kErrorNetwork = 2;
  static constexpr int kErrorFormShowing = 3;
  static constexpr int kErrorNoDialog = 4;

  static constexpr std::array<ConsentPurpose, 4> kPurposes{{
      {"device_storage", "Store and access information on your device"},
      {"personalised_ads", "Show ads picked for you"},
      {"ad_measurement", "Measure how ads perform"},
      {"game_improvement", "Improve the game from how it is played"},
  }};

  explicit DesktopConsent(ConsentSettings settings = {});
  ~DesktopConsent() override;
  DesktopConsent(const DesktopConsent&) = delete;
  DesktopConsent& operator=(const DesktopConsent&) = delete;

  void SetCallbacksOnMainThread(bool on) override { _mainThreadCallbacks = on; }
  bool callbacksOnMainThread() const { return _mainThreadCallbacks; }
  void ResetConsentInformation() override;
  ConsentStatus GetConsentStatus() const override { return _status; }
  void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, ConsentCallback onDone) override;
  void LoadAndShowConsentFormIfRequired(ConsentCallback onDismissed) override;
  bool CanRequestAds() const override;
  void ShowOptionsForm(ConsentCallback onDismissed) override;

  /// The stored answer, or nullopt when the player has not answered.
  static std::optional<ConsentChoice> StoredChoice();
  /// Whether the dialog is showing.
  bool IsFormShowing() const { return _formCallback != nullptr; }

  /// Advances the stand-in's clock by `seconds` (unscaled) and runs due callbacks. Its host object
  /// calls it every frame.
  void Tick(double seconds);

 private:
  void EnsureHost();
  void Post(std::function<void()> callback);
  bool OpenDialog(ConsentCallback onDismissed);
  void Answer(const std::string& answer, const std::vector<std::string>& purposes);
  void CloseDialog();

  ConsentSettings _settings;
  ConsentStatus _status;
  bool _mainThreadCallbacks = false;
  std::vector<ConsentCallback> _updates;  // waiting for the update's answer
  double _updateRemaining = 0;
  ConsentCallback _formCallback;
  std::vector<std::function<void()>> _callbacks;
  eng::Ref<ServiceHost> _host;
  eng::Ref<eng::GameObject> _dialog;
};

}  // namespace Tavro::Services
