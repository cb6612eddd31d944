/*
 * Plays the ad consent flow through simulated starts and checks when ad mediation may begin. A
 * test installs a new DesktopConsent with NewStart, starts the flow with StartFlow, lets time pass
 * with Run and answers by clicking dialog paths. The two callbacks of the flow raise counters,
 * which the tests compare with the dialog's presence and the log. Starts inside one test share
 * StoredSettings, so an answer given in one start is found by the next. Click comes after a Run,
 * because the dialog appears only as the flow advances.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/GameObject.h"
#include "engine/store/StoredSettings.h"
#include "integrations/consent/ZorvinUMP.h"
#include "integrations/consent/ZorvinUMPConfig.h"
#include "services/consent/DesktopConsent.h"
#include "tests/services/ServicesTestSupport.h"

namespace {

using namespace Tavro::Services;
using Zorvin::ZorvinUMP;
using Zorvin::ZorvinUMPConfig;

class ConsentFlow : public Testing::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    // Both resets concern static state, which would otherwise carry over from an earlier test in
    // the same process.
    ZorvinUMP::ResetForTests();
    Zorvin::ZorvinConfig::ResetForTests();
  }
  void TearDown() override {
    ZorvinUMP::ResetForTests();
    Zorvin::ZorvinConfig::ResetForTests();
    ServicesTest::TearDown();
  }
  /// A new process's consent SDK with `settings`.
  DesktopConsent& NewStart(ConsentSettings settings = {}) {
    // The reset comes before UseConsent; in the other order it could undo the installation.
    ZorvinUMP::ResetForTests();
    auto consent = std::make_unique<DesktopConsent>(settings);
    // Taken before the move, since the pointer is null afterwards. The reference is good only
    // while the moved object lives, so a test must not use it after the following NewStart.
    DesktopConsent& ref = *consent;
    ZorvinUMP::UseConsent(std::move(consent));
    return ref;
  }
  /// The remote config as a download leaves it: the record read by field name from `configs`.
  static void RemoteConfig(const Zorvin::OrderedJson& configs) {
    auto record = std::make_shared<ZorvinUMPConfig>();
    record->ReadFields(configs);
    // The record is filed under its type, so a reader has to ask for exactly ZorvinUMPConfig to
    // get it.
    Zorvin::ZorvinConfig::Cache().Set(std::type_index(typeid(ZorvinUMPConfig)), record);
  }
  void StartFlow() {
    // Both callbacks capture the fixture, so the flow must not outlive it; TearDown resets
    // ZorvinUMP while the counters still exist.
    ZorvinUMP::ShowConsentForm([this] { ++mediationStarts; }, [this] { ++adsAllowed; });
  }
  static bool DialogShown() { return eng::GameObject::Find("ConsentDialog") != nullptr; }

  // Adds up over all starts of a test unless the test sets it back to zero.
  int mediationStarts = 0;
  int adsAllowed = 0;
};

TEST_F(ConsentFlow, TheMediationStartsOnlyAfterTheFirstStartsAnswerWhateverItIs) {
  const std::vector<std::vector<std::string>> answers = {
      {DesktopConsent::kConsentPath},
      {DesktopConsent::kDoNotConsentPath},
      {DesktopConsent::kManageOptionsPath, DesktopConsent::kSavePath},
  };
  for (const auto& clicks : answers) {
    SCOPED_TRACE(clicks.back());
    // Without this, the answer of the previous case would be found and no dialog would open.
    eng::StoredSettings::DeleteAll();
    mediationStarts = adsAllowed = 0;
    DesktopConsent& consent = NewStart();
    StartFlow();
    EXPECT_TRUE(consent.callbacksOnMainThread());
    Run(2.0);
    ASSERT_TRUE(DialogShown());
    EXPECT_EQ(mediationStarts, 0) << "no ad service starts while the player is being asked";
    for (const auto& path : clicks) {
      Click(path);
      // The manage-options case needs two clicks, so a frame passes after each to let the dialog
      // react before the next path is used.
      Run(1.0 / 60.0);
    }
    Run(0.1);
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(mediationStarts, 1);
    EXPECT_EQ(adsAllowed, 1) << "an answer, whatever it is, lets ads be requested";
    EXPECT_FALSE(ZorvinUMP::FlowRunning());
    Run(1.0);
    EXPECT_EQ(mediationStarts, 1) << "the start-up runs once per flow";
  }
}

TEST_F(ConsentFlow, AFailedUpdateIsLoggedAndStillStartsTheMediationWithoutAForm) {
  NewStart(ConsentSettings{.required = true, .updateFails = true, .updateDelay = 0.25});
  StartFlow();
  Run(1.0);
  EXPECT_FALSE(DialogShown());
  EXPECT_EQ(mediationStarts, 1);
  // Mediation starts after the failure, but with no answer obtained the second callback stays
  // silent.
  EXPECT_EQ(adsAllowed, 0);
  EXPECT_EQ(LogCount("ZorvinUMP > OnConsentInfoUpdated === Error Code: 2, Message: "), 1);
}

TEST_F(ConsentFlow, APlayerWhoAnsweredIsNotAskedAgainAndNoConsentRegionNeverIs) {
  NewStart();
  StartFlow();
  Run(1.0);
  Click(DesktopConsent::kConsentPath);
  Run(0.1);
  ASSERT_EQ(mediationStarts, 1);
  // The next start: the stored answer is found, the mediation starts right after the update.
  NewStart();
  StartFlow();
  Run(0.5);
  EXPECT_FALSE(DialogShown());
  // The counter still holds the first start's 1, so 2 means one more start here.
  EXPECT_EQ(mediationStarts, 2);
  EXPECT_EQ(LogCount("ZorvinUMP > OnConsentInfoUpdated === ConsentStatus: OBTAINED"), 1);
  // Where no consent is needed there is no dialog either.
  eng::StoredSettings::DeleteAll();
  // The stored answer was deleted above, so the missing dialog is due to required being false.
  NewStart(ConsentSettings{.required = false});
  StartFlow();
  Run(0.5);
  EXPECT_FALSE(DialogShown());
  EXPECT_EQ(mediationStarts, 3);
  EXPECT_EQ(adsAllowed, 3);
}

TEST_F(ConsentFlow, TheRemoteResetForgetsTheAnswerOnTheFirstStartOnly) {
  // The player answered before the switch was turned on.
  NewStart();
  StartFlow();
  Run(1.0);
  Click(DesktopConsent::kDoNotConsentPath);
  Run(0.1);
  ASSERT_TRUE(DesktopConsent::StoredChoice());

  // Set once for three starts: NewStart resets ZorvinUMP but not the ZorvinConfig cache, so the
  // switch stays on throughout the loop.
  RemoteConfig({{"z_ump_consent", 1}, {"z_reset_cmp", true}});
  for (int start = 1; start <= 3; ++start) {
    SCOPED_TRACE(start);
    mediationStarts = 0;
    NewStart();
    StartFlow();
    Run(1.0);
    // Only the first start with the switch on resets the answer and asks again.
    EXPECT_EQ(DialogShown(), start == 1);
    EXPECT_EQ(eng::StoredSettings::GetInt(ZorvinUMP::kResetKey, 0), 1);
    // The log count covers the whole test, so staying at 1 in starts 2 and 3 shows that no second
    // reset took place.
    EXPECT_EQ(LogCount("ZorvinUMP > Reset CMP"), 1);
    if (DialogShown()) Click(DesktopConsent::kConsentPath);
    Run(0.1);
    EXPECT_EQ(mediationStarts, 1);
  }
  EXPECT_EQ(DesktopConsent::StoredChoice()->answer, "consent") << "the answer given after the reset is kept";
}

TEST_F(ConsentFlow, WithTheSwitchOffNothingIsResetOrMarked) {
  RemoteConfig({{"z_reset_cmp", false}});
  NewStart();
  StartFlow();
  Run(1.0);
  Click(DesktopConsent::kConsentPath);
  Run(0.1);
  NewStart();
  StartFlow();
  Run(1.0);
  EXPECT_FALSE(DialogShown());
  // Checks that the key is absent, since a stored 0 would also read as "not reset" through GetInt.
  EXPECT_FALSE(eng::StoredSettings::HasKey(ZorvinUMP::kResetKey));
  EXPECT_EQ(LogCount("ZorvinUMP > Reset CMP"), 0);
}

}  // namespace
