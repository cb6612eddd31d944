// FirebaseInit and AndroidReferrer: the analytics SDK's start and the install referrer.
#include "integrations/analytics/FirebaseInit.h"

#include <utility>

#include "engine/core/Debug.h"
#include "services/ServiceSettings.h"
#include "services/analytics/DesktopAnalytics.h"

namespace Zorvin::Integrations {

namespace {
std::unique_ptr<Tavro::Services::IAnalytics> gAnalyticsSdk;
// Set when the check is asked for, not when it succeeds, so an unavailable result is not followed
// by another attempt on a later activation.
bool gAnalyticsCheckAsked = false;
std::unique_ptr<Tavro::Services::IInstallReferrer> gReferrerPlugin;
}  // namespace

// Builds the desktop SDK on first use, so UseSdk has to come before the first call if the settings
// are not to be loaded.
Tavro::Services::IAnalytics& FirebaseInit::Sdk() {
  if (!gAnalyticsSdk)
    gAnalyticsSdk =
        std::make_unique<Tavro::Services::DesktopAnalytics>(Tavro::Services::ServicesSettings::Load().analytics);
  return *gAnalyticsSdk;
}

// Destroys the SDK held before, which ends the life of references that Sdk returned. A null
// pointer makes the next Sdk call build the desktop one. The check is not asked again for the new
// SDK.
void FirebaseInit::UseSdk(std::unique_ptr<Tavro::Services::IAnalytics> sdk) { gAnalyticsSdk = std::move(sdk); }

void FirebaseInit::ResetForTests() {
  gAnalyticsSdk.reset();
  gAnalyticsCheckAsked = false;
  IsInitialized = false;
}

void FirebaseInit::OnEnable() {
  if (gAnalyticsCheckAsked) return;
  gAnalyticsCheckAsked = true;
  Sdk().CheckAndFixDependencies([](Tavro::Services::DependencyStatus status) {
    if (status == Tavro::Services::DependencyStatus::Available) {
      IsInitialized = true;
      // Fetches the SDK again instead of capturing it, so collection is switched on for the one in
      // place when the answer arrives.
      Sdk().SetAnalyticsCollectionEnabled(true);
      eng::Debug::Log("Firebase initialized");
    } else {
      eng::Debug::LogError(std::string("Could not resolve all Firebase dependencies: ") +
                           Tavro::Services::DependencyStatusName(status));
    }
  });
}

void AndroidReferrer::UsePlugin(std::unique_ptr<Tavro::Services::IInstallReferrer> plugin) {
  gReferrerPlugin = std::move(plugin);
}

void AndroidReferrer::ResetForTests() { gReferrerPlugin.reset(); }

void AndroidReferrer::GetInstallReferrer(std::function<void(const std::string&)> success,
                                         std::function<void(const std::string&)> fail) {
  if (!gReferrerPlugin) gReferrerPlugin = std::make_unique<Tavro::Services::DesktopInstallReferrer>();
  // The lambda owns both callbacks, so they do not depend on the caller's copies.
  gReferrerPlugin->GetInstallReferrer(
      [success = std::move(success), fail = std::move(fail)](const Tavro::Services::ReferrerResult& result) {
        if (result.error) {
          eng::Debug::LogError("Error occurred!");
          if (result.error->message) eng::Debug::LogError("Exception message: " + *result.error->message);
          eng::Debug::LogError("Response code: " + std::to_string(result.error->code));
          if (fail) fail(result.error->message.value_or("Unknown"));
          return;
        }
        // A result with neither an error nor a referrer calls neither callback.
        if (result.referrer && success) success(*result.referrer);
      });
}

}  // namespace Zorvin::Integrations
