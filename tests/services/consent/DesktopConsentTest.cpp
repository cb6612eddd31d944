/*
 * Walks the desktop consent service through the game's start-up flow: an update of the consent
 * information, then a dialog if one is required, then a callback that ends the flow. Answers are
 * given by clicking the dialog's buttons by path, and the callbacks are seen after further frames
 * have run. The stored settings are the state shared between consent objects, so a test that
 * creates several must reset the answer or expect it to be remembered. The last tests join consent
 * to the ad mediation, for the order of starting and for which of the two lies on top.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/store/StoredSettings.h"
#include "services/ads/DesktopAdMediation.h"
#include "services/consent/DesktopConsent.h"
#include "tests/services/ServicesTestSupport.h"

namespace {

using namespace Tavro::Services;

class Consent : public Testing::ServicesTest {
 protected:
  // Runs update -> form-if-required as the game's flow does; `finished` counts the flow's ends.
  void Flow(DesktopConsent& consent) {
    // The callback holds `consent` by reference, so the object must live until the flow has ended.
    // A failed update ends the flow here without asking for the form, so each path adds to
    // `finished` once.
    consent.RequestConsentInfoUpdate({}, [this, &consent](const std::optional<ConsentError>& error) {
      if (error) {
        errors.push_back(error->message);
        ++finished;
        return;
      }
      consent.LoadAndShowConsentFormIfRequired([this](const std::optional<ConsentError>& e) {
        if (e) errors.push_back(e->message);
        ++finished;
      });
    });
  }
  static bool DialogShown() { return eng::GameObject::Find("ConsentDialog") != nullptr; }

  int finished = 0;
  std::vector<std::string> errors;
};

TEST_F(Consent, TheFirstStartAsksAndALaterStartDoesNot) {
  {
    // 1. First start: the dialog waits for the player; the flow is not finished until the answer.
    DesktopConsent consent;
    EXPECT_EQ(consent.GetConsentStatus(), ConsentStatus::Unknown);
    EXPECT_FALSE(consent.CanRequestAds());
    Flow(consent);
    Run(1.0);
    EXPECT_EQ(consent.GetConsentStatus(), ConsentStatus::Required);
    EXPECT_TRUE(DialogShown());
    // The update has come back, but the form's callback is held until the player answers.
    EXPECT_EQ(finished, 0);
    // 2. "Do not consent" is an answer: stored (committed), the flow ends, ads may be requested.
    Click(DesktopConsent::kDoNotConsentPath);
    Run(1.0 / 60.0);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(consent.GetConsentStatus(), ConsentStatus::Obtained);
    EXPECT_TRUE(consent.CanRequestAds());
    // The answer must already be committed, so that a game stopped right after the click does not
    // ask again.
    EXPECT_FALSE(eng::StoredSettings::HasUnsavedChanges());
  }
  // 3. Next start (stored settings reopened): no dialog, the flow ends right after the update.
  eng::StoredSettings::Close();
  DesktopConsent consent;
  // Known before any update has run, so the status comes from the store and not from the first
  // object, which the inner scope has destroyed.
  EXPECT_EQ(consent.GetConsentStatus(), ConsentStatus::Obtained);
  Flow(consent);
  Run(1.0);
  EXPECT_FALSE(DialogShown());
  // The counter belongs to the fixture: one end from the first start and one from this one.
  EXPECT_EQ(finished, 2);
  auto choice = DesktopConsent::StoredChoice();
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->answer, "no_consent");
  // A refusal is a stored choice with no purposes, which differs from having no stored choice at
  // all.
  EXPECT_TRUE(choice->purposes.empty());
}

TEST_F(Consent, EachAnswerStoresItsPurposes) {
  struct Case {
    std::vector<std::string> clicks;
    const char* answer;
    const char* purposes;
  };
  const std::string options = DesktopConsent::kOptionsPath;
  // Saving the options untouched gives "custom" with no purposes, so on a fresh start all options
  // are off. In the last case two clicks switch on exactly the two purposes that are stored.
  const Case cases[] = {
      {{DesktopConsent::kConsentPath}, "consent", "device_storage,personalised_ads,ad_measurement,game_improvement"},
      {{DesktopConsent::kDoNotConsentPath}, "no_consent", ""},
      {{DesktopConsent::kManageOptionsPath, DesktopConsent::kSavePath}, "custom", ""},
      {{DesktopConsent::kManageOptionsPath, options + "/device_storage", options + "/ad_measurement",
        DesktopConsent::kSavePath},
       "custom",
       "device_storage,ad_measurement"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer + std::string(" ") + c.purposes);
    DesktopConsent consent;
    // The previous case's answer is still stored; without the reset the flow would end with no
    // dialog and the clicks would find nothing.
    consent.ResetConsentInformation();
    Flow(consent);
    Run(1.0);
    for (const auto& path : c.clicks) {
      Click(path);
      Run(1.0 / 60.0);
    }
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(eng::StoredSettings::GetString(DesktopConsent::kAnswerKey), c.answer);
    EXPECT_EQ(eng::StoredSettings::GetString(DesktopConsent::kPurposesKey), c.purposes);
  }
}

TEST_F(Consent, AChangeRequestAsksAgainFromTheStoredAnswer) {
  DesktopConsent consent;
  Flow(consent);
  Run(1.0);
  Click(DesktopConsent::kConsentPath);
  Run(1.0 / 60.0);
  // The settings screen's request: the dialog again, options preset to the stored answer.
  int changed = 0;
  // Adds 1 when the callback comes without an error and 0 otherwise, so an error cannot pass for a
  // change.
  consent.ShowOptionsForm([&](const std::optional<ConsentError>& e) { changed += !e; });
  Run(1.0 / 60.0);
  ASSERT_TRUE(DialogShown());
  Click(DesktopConsent::kManageOptionsPath);
  // After full consent all four options start on, so this click removes one and leaves three. Had
  // the options started off, the same click would have stored personalised_ads alone.
  Click(std::string(DesktopConsent::kOptionsPath) + "/personalised_ads");  // on -> off
  Click(DesktopConsent::kSavePath);
  Run(1.0 / 60.0);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(DesktopConsent::StoredChoice()->answer, "custom");
  EXPECT_EQ(eng::StoredSettings::GetString(DesktopConsent::kPurposesKey),
            "device_storage,ad_measurement,game_improvement");
  // A reset (the remote "reset once" request) makes the next flow ask again.
  consent.ResetConsentInformation();
  Flow(consent);
  Run(1.0);
  EXPECT_TRUE(DialogShown());
}

TEST_F(Consent, AFailedUpdateOrNoRequirementEndsTheFlowWithoutADialog) {
  ConsentSettings failing;
  failing.updateFails = true;
  DesktopConsent offline(failing);
  Flow(offline);
  Run(1.0);
  EXPECT_FALSE(DialogShown());
  // `finished` and `errors` run on through this test: the failed update adds one of each, and the
  // second flow below adds an end but no error.
  EXPECT_EQ(finished, 1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no network"), std::string::npos);

  ConsentSettings elsewhere;
  elsewhere.required = false;
  DesktopConsent notRequired(elsewhere);
  Flow(notRequired);
  Run(1.0);
  EXPECT_FALSE(DialogShown());
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(notRequired.GetConsentStatus(), ConsentStatus::NotRequired);
  // Ads are allowed without an answer, since none is needed here.
  EXPECT_TRUE(notRequired.CanRequestAds());

  // The form asked for before any update reports that, rather than guessing.
  DesktopConsent early;
  std::optional<ConsentError> error;
  early.LoadAndShowConsentFormIfRequired([&](const std::optional<ConsentError>& e) { error = e; });
  Run(1.0 / 60.0);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, DesktopConsent::kErrorNotUpdated);
}

TEST_F(Consent, TheMediationStartsOnlyWhenTheFlowHasFinished) {
  DesktopConsent consent;
  DesktopAdMediation ads;
  // Both callbacks refer to the locals above, which stay alive through all the frames run below.
  consent.RequestConsentInfoUpdate({}, [&](const std::optional<ConsentError>&) {
    consent.LoadAndShowConsentFormIfRequired([&](const std::optional<ConsentError>&) {
      ads.Init("0123abcd9");
      ads.LoadInterstitial();
    });
  });
  // Ten seconds without an answer: the dialog must not time out, and no ad may load behind it.
  Run(10.0);
  EXPECT_FALSE(ads.IsInitialized());
  EXPECT_FALSE(ads.IsRewardedVideoAvailable());
  EXPECT_FALSE(ads.IsInterstitialReady());
  Click(DesktopConsent::kConsentPath);
  Run(1.0 / 60.0);
  EXPECT_TRUE(ads.IsInitialized());
  // Loads start at Init, not at the start of the test, so both formats need their 1 second from
  // here.
  Run(1.0);
  EXPECT_TRUE(ads.IsRewardedVideoAvailable());
  EXPECT_TRUE(ads.IsInterstitialReady());
}

TEST_F(Consent, TheDialogLiesAboveTheAdOverlay) {
  DesktopAdMediation ads;
  ads.Init("0123abcd9");
  Run(1.0);
  ads.ShowRewardedVideo("WatchAds");
  DesktopConsent consent;
  // A null callback is accepted, for a caller that does not need to know when the form ends.
  consent.ShowOptionsForm(nullptr);
  Run(1.0 / 60.0);
  // The ad's close button sits under the dialog's dimmed backdrop.
  EXPECT_FALSE(CanClick(DesktopAdMediation::kClosePath));
  Click(DesktopConsent::kConsentPath);
  Run(1.0 / 60.0);
  // The same button takes the click once the dialog is gone, which shows that the dialog was what
  // covered it.
  Click(DesktopAdMediation::kClosePath);
}

}  // namespace
