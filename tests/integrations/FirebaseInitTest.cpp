/*
 * Checks the start of analytics and the install referrer query against desktop services. Adding
 * FirebaseInit begins a dependency check whose answer arrives in a later frame; only a good answer
 * sets IsInitialized and switches collection on. The referrer query also answers later, and on the
 * desktop it answers with a failure. Both classes keep static state, which the fixture resets
 * before and after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "integrations/analytics/FirebaseInit.h"
#include "services/analytics/DesktopAnalytics.h"
#include "tests/services/ServicesTestSupport.h"

namespace {

using Zorvin::Integrations::AndroidReferrer;
using Zorvin::Integrations::FirebaseInit;

class AnalyticsStart : public Testing::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    FirebaseInit::ResetForTests();
    AndroidReferrer::ResetForTests();
  }
  void TearDown() override {
    FirebaseInit::ResetForTests();
    AndroidReferrer::ResetForTests();
    ServicesTest::TearDown();
  }
  // Installs the service before the component is added, since adding it starts the dependency
  // check. The text chooses the answer that check will give.
  void Activate(const std::string& dependencies) {
    Tavro::Services::AnalyticsSettings s;
    s.dependencies = dependencies;
    FirebaseInit::UseSdk(std::make_unique<Tavro::Services::DesktopAnalytics>(s));
    eng::GameObject::Create("Firebase")->AddComponent<FirebaseInit>();
  }
};

TEST_F(AnalyticsStart, AvailableDependenciesSwitchCollectionOnAndEventsAreWritten) {
  Activate("available");
  EXPECT_FALSE(FirebaseInit::IsInitialized);  // the answer comes in a later frame
  Run(0.05);
  EXPECT_TRUE(FirebaseInit::IsInitialized);
  EXPECT_EQ(LogCount("Firebase initialized"), 1);
  // The event is on file as soon as the call returns, since no frame runs before the log is read.
  FirebaseInit::Sdk().LogEvent("level_start", {{"level", std::int64_t{3}}});
  const auto lines = Lines("analytics");
  // Exactly two lines are expected, the switch-on first, so no event can precede the enabling of
  // collection.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("\"event\":\"collection_enabled\",\"enabled\":true"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("\"event\":\"level_start\",\"params\":{\"level\":3}"), std::string::npos) << lines[1];
}

TEST_F(AnalyticsStart, UnavailableDependenciesAreLoggedAndTheGameRunsOn) {
  Activate("missing");
  Run(0.05);
  EXPECT_FALSE(FirebaseInit::IsInitialized);
  EXPECT_EQ(LogCount("Could not resolve all Firebase dependencies: UnavailableMissing"), 1);
  EXPECT_TRUE(Lines("analytics").empty());
}

TEST_F(AnalyticsStart, TheDesktopHasNoInstallReferrer) {
  std::string failed = "<none>", succeeded = "<none>";
  AndroidReferrer::GetInstallReferrer([&](const std::string& r) { succeeded = r; },
                                      [&](const std::string& e) { failed = e; });
  EXPECT_EQ(failed, "<none>");  // never inside the call
  Run(0.05);
  EXPECT_EQ(failed, "not available");
  EXPECT_EQ(succeeded, "<none>");
  EXPECT_EQ(LogCount("Error occurred!"), 1);
  EXPECT_EQ(LogCount("Response code: 2"), 1);
  AndroidReferrer::GetInstallReferrer(nullptr, nullptr);  // no callbacks: logged only
  Run(0.05);
  // The count is cumulative: one error from the first query and one from this query without
  // callbacks.
  EXPECT_EQ(LogCount("Error occurred!"), 2);
}

}  // namespace
