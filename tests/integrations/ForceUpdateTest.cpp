/*
 * Checks the forced and optional update popup, from comparing version texts to opening the store.
 * The running version is compared with a minimum and a target taken from the cached remote config:
 * below the minimum the popup can only be accepted, below the target alone it can be cancelled,
 * and otherwise none appears. The check runs when the SDK's start-up completes, or at once if that
 * has already happened. The fixture changes process-wide platform values, the config cache and the
 * link opener, so it saves or resets what it touches and records links instead of opening them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/res/Instantiate.h"
#include "engine/res/Prefab.h"
#include "engine/res/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "integrations/update/ForceUpdateConfig.h"
#include "integrations/update/ZorvinPopupForceUpdate.h"
#include "sdk/core/Core/ZGameObj.h"
#include "sdk/core/Core/ZorvinMain.h"
#include "tests/services/ServicesTestSupport.h"

namespace {

using Zorvin::CorePopupForceUpdate;
using Zorvin::ForceUpdateConfig;
using Zorvin::ZorvinPopupForceUpdate;
namespace StoreLink = Zorvin::StoreLink;

// Versions are compared piece by piece as whole numbers. If either side cannot be read, the result
// is -1 in both directions, so "2b" against "1.0" and "1.0" against "2b" give the same answer.
// Swapping the arguments therefore does not always flip the sign. The caller acts only on a result
// of 1, so an unreadable version never brings up the popup.
TEST(VersionCompare, CasesOfTheCheck) {
  struct Case {
    const char* first;
    const char* second;
    int expected;
  };
  const std::vector<Case> cases = {
      {"1.5", "1.4.9", 1},
      {"1.4.9", "1.5", -1},
      {"1.4.9", "1.4.9", 0},
      {"1.5", "1.5.0.3", -1},  // the minimum 1.5 is not above 1.5.0.3: no update
      {"1.5.0", "1.5", 0},     // a missing piece counts as 0
      {"1.2", "1.2.7", -1},
      {"1.2.7", "1.2", 1},
      {"10.0", "9.9", 1},  // numbers, not texts
      {"2b", "1.0", -1},
      {"1.0", "2b", -1},
      {"", "1.0", -1},
      {"1.0", "", -1},
      {"1..2", "1.0.2", -1},
      {"99999999999999999999", "1.0", -1},  // too long for a whole number
      {"1.0", "99999999999999999999", -1},
      {"1. 2", "1.2", -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CorePopupForceUpdate::CompareVersion(c.first, c.second), c.expected)
        << '"' << c.first << "\" vs \"" << c.second << '"';
  std::string longVersion = "1";
  // Builds 300 pieces, a 1 followed by 299 zeros, which must equal plain "1". The ".1" added below
  // is piece 301, so the comparison may not stop at some fixed number of pieces.
  for (int i = 1; i < 300; ++i) longVersion += ".0";
  EXPECT_EQ(CorePopupForceUpdate::CompareVersion(longVersion, "1"), 0);
  EXPECT_EQ(CorePopupForceUpdate::CompareVersion(longVersion + ".1", "1"), 1);
  EXPECT_EQ(CorePopupForceUpdate::CompareVersion("1", longVersion + ".1"), -1);
}

TEST(StoreLinks, OnlyHttpsAndStoreLinksAreOpenable) {
  for (const char* ok : {"https://example.com/app?id=1", "HTTPS://example.com", "market://details?id=com.x"})
    EXPECT_TRUE(StoreLink::IsOpenable(ok)) << ok;
  for (const char* bad :
       {"file:///etc/passwd", "javascript:alert(1)", "-e touch /tmp/x", "--help", "http://example.com", "https://", "",
        "https://example.com/a b", "https://example.com/\n", "ftp://x", " https://example.com"})
    EXPECT_FALSE(StoreLink::IsOpenable(bad)) << bad;
}

class ForceUpdate : public Testing::ServicesTest {
 protected:
  // The opener only records the link and reports success, so no browser or store starts. The
  // platform values are saved here because tests overwrite them and they outlive the fixture.
  void SetUp() override {
    ServicesTest::SetUp();
    CorePopupForceUpdate::ResetForTests();
    Zorvin::ZorvinConfig::ResetForTests();
    StoreLink::SetOpener([this](const std::string& link) {
      opened.push_back(link);
      return true;
    });
    auto& p = eng::Application::platform();
    savedVersion = p.version;
    savedLanguage = p.systemLanguage;
    savedId = p.applicationId;
    p.applicationId = "com.tavro.test";
  }
  void TearDown() override {
    auto& p = eng::Application::platform();
    p.version = savedVersion;
    p.systemLanguage = savedLanguage;
    p.applicationId = savedId;
    CorePopupForceUpdate::ResetForTests();
    Zorvin::ZorvinConfig::ResetForTests();
    ServicesTest::TearDown();
  }
  static void RemoteConfig(const Zorvin::OrderedJson& configs) {
    auto record = std::make_shared<ForceUpdateConfig>();
    record->ReadFields(configs);
    // Stores the record under the type ForceUpdateConfig, where the popup code looks for it.
    // Setting it again replaces the earlier record, which lets a test change the config while a
    // popup is already up.
    Zorvin::ZorvinConfig::Cache().Set(std::type_index(typeid(ForceUpdateConfig)), record);
  }
  /// Runs the check for an app version against a minimum and a target, as after start-up.
  ZorvinPopupForceUpdate* CheckWith(const std::string& app, const std::string& min, const std::string& target,
                                    const std::string& url = "") {
    eng::Application::platform().version = app;
    RemoteConfig({{"z_core_popupUpdate_minVersion_android", min},
                  {"z_core_popupUpdate_targetVersion_android", target},
                  {"z_core_popupUpdate_url_store_android", url}});
    // The version and the config must be set before this point. Init() only subscribes; the event
    // raised next runs the check, and the frames after it let the popup appear. The result is null
    // if no popup was needed.
    CorePopupForceUpdate::Init();
    Zorvin::ZorvinMain::OnInitComplete.Invoke(nullptr, Zorvin::EventArgs::Empty);
    Run(0.1);
    return CorePopupForceUpdate::Popup();
  }
  /// A new process: the check's component leaves the SDK's host object and the subscription goes.
  void NewStart() {
    CorePopupForceUpdate::ResetForTests();
    // The SDK's host object stays, and only the check's component is taken off it, so that the
    // next Init() can add a new one. The frames at the end let both removals finish before the
    // next check.
    if (auto* host = eng::GameObject::Find(Zorvin::ZGameObj::kObjectName))
      if (auto* check = host->GetComponent<CorePopupForceUpdate>()) eng::Destroy(check);
    if (auto* popup = eng::GameObject::Find("ZorvinPopupForceUpdate")) eng::Destroy(popup);
    Run(0.05);
  }
  // An object that does not exist counts as inactive, and so does one whose parent is switched
  // off.
  static bool Active(const char* path) {
    auto* go = eng::GameObject::Find(path);
    return go && go->activeInHierarchy();
  }
  static std::string TextAt(const char* path) {
    auto* go = eng::GameObject::Find(path);
    auto* t = go ? go->GetComponent<eng::Text>() : nullptr;
    return t ? t->text : "<none>";
  }

  std::vector<std::string> opened;
  std::string savedVersion, savedLanguage, savedId;
};

TEST_F(ForceUpdate, MinimumForcesTargetOffersCurrentShowsNothing) {
  struct Case {
    const char *app, *min, *target;
    bool shown, cancel;
  };
  const std::vector<Case> cases = {
      {"1.4.9", "1.5", "", true, false},         {"1.4.9", "1.4.9", "1.5", true, true},
      {"1.4.9", "1.4.9", "1.4.9", false, false}, {"1.4.9", "", "", false, false},
      {"1.5.0.3", "1.5", "", false, false},      {"1.4.9", "2b", "2b", false, false},
      {"1.2", "1.2.7", "", true, false},         {"1.0.0", "1.0.0", "99999999999999999999", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.app) + " min " + c.min + " target " + c.target);
    // Without this the popup and subscription of the previous case would still be there, and a
    // case that expects no popup could find the old one.
    NewStart();
    auto* popup = CheckWith(c.app, c.min, c.target);
    EXPECT_EQ(popup != nullptr, c.shown);
    if (!popup) continue;
    EXPECT_TRUE(Active("ZorvinPopupForceUpdate/Window"));
    EXPECT_EQ(Active("ZorvinPopupForceUpdate/Window/GroupOkCancel/Cancel"), c.cancel);
    // The two button groups exclude each other: GroupOk has only Update, and GroupOkCancel has
    // both buttons.
    EXPECT_EQ(Active("ZorvinPopupForceUpdate/Window/GroupOk/Update"), !c.cancel);
  }
}

TEST_F(ForceUpdate, SubscribingAfterTheStartUpCompletedChecksAtOnce) {
  eng::Application::platform().version = "1.0.0";
  RemoteConfig({{"z_core_popupUpdate_minVersion_android", "1.0.1"}});
  const auto saved = Zorvin::ZorvinMain::InitState;
  // The completed state is set by hand and the event is never raised, so Init() itself has to
  // notice that start-up is over.
  Zorvin::ZorvinMain::InitState = Zorvin::ExecState::Succeed;
  CorePopupForceUpdate::Init();
  Run(0.1);
  // The state is static, so it is put back before the checks, and a failing one cannot leave it
  // changed.
  Zorvin::ZorvinMain::InitState = saved;
  EXPECT_NE(CorePopupForceUpdate::Popup(), nullptr);
  // Exactly one line shows that the check did not run both at once and again later.
  EXPECT_EQ(LogCount("CorePopupForceUpdate init complete"), 1);
}

TEST_F(ForceUpdate, CancelHidesTheOptionalPopup) {
  ASSERT_NE(CheckWith("1.0.0", "", "1.1"), nullptr);
  Click("ZorvinPopupForceUpdate/Window/GroupOkCancel/Cancel");
  Run(0.05);
  EXPECT_FALSE(Active("ZorvinPopupForceUpdate"));
  // Cancelling must not open the store.
  EXPECT_TRUE(opened.empty());
}

TEST_F(ForceUpdate, UpdateOpensTheStorePageOrTheConfiguredHttpsLinkAndRefusesOthers) {
  ASSERT_NE(CheckWith("1.0.0", "2.0", ""), nullptr);
  Click("ZorvinPopupForceUpdate/Window/GroupOk/Update");
  // The id in the market link is the applicationId set in SetUp().
  ASSERT_EQ(opened, std::vector<std::string>{"market://details?id=com.tavro.test"});
  EXPECT_TRUE(Active("ZorvinPopupForceUpdate/Window"));  // the popup stays

  const std::vector<std::string> refused = {"file:///etc/passwd", "javascript:alert(1)", "--version"};
  for (const auto& link : refused) {
    SCOPED_TRACE(link);
    // The popup from the first check is still up. Changing the record now and clicking again shows
    // that the link is read at the click, not when the popup was made.
    RemoteConfig({{"z_core_popupUpdate_minVersion_android", "2.0"}, {"z_core_popupUpdate_url_store_android", link}});
    const int before = LogCount("store link refused");
    Click("ZorvinPopupForceUpdate/Window/GroupOk/Update");
    EXPECT_EQ(LogCount("store link refused"), before + 1);
    // Still only the market link from the first click: a refused link is logged and never reaches
    // the opener.
    EXPECT_EQ(opened.size(), 1u);
  }
  RemoteConfig({{"z_core_popupUpdate_minVersion_android", "2.0"},
                {"z_core_popupUpdate_url_store_android", "https://store.example/app?id=com.tavro.test"}});
  Click("ZorvinPopupForceUpdate/Window/GroupOk/Update");
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1], "https://store.example/app?id=com.tavro.test");
}

TEST_F(ForceUpdate, TextsFollowTheSystemLanguageAndAnUnlistedOneKeepsTheTemplates) {
  eng::Application::platform().systemLanguage = "German";
  auto* german = CheckWith("1.0.0", "", "1.1");
  ASSERT_NE(german, nullptr);
  EXPECT_EQ(TextAt("ZorvinPopupForceUpdate/Window/GroupOkCancel/Cancel/Label"), "Abbrechen");
  EXPECT_EQ(TextAt("ZorvinPopupForceUpdate/Window/GroupOkCancel/Update/Label"), "Aktualisieren");
  ASSERT_TRUE(german->textUpdate1);
  // An optional popup hides GroupOk, yet its label is translated as well, so both groups are right
  // whichever one is shown.
  EXPECT_EQ(german->textUpdate1->text, "Aktualisieren");  // the hidden group's button too

  NewStart();
  eng::Application::platform().systemLanguage = "Klingon";
  auto prefab = eng::Resources::Load<eng::Prefab>(ZorvinPopupForceUpdate::kResource);
  ASSERT_TRUE(prefab);
  // A bare copy of the prefab gives the title as the template has it, before any translation. It
  // is destroyed before the check, so the lookups by path below find the real popup.
  auto* plain = eng::Instantiate(prefab);
  const std::string templateTitle =
      plain->transform()->Find("Window/Title")->gameObject()->GetComponent<eng::Text>()->text;
  eng::Destroy(plain);
  Run(0.05);
  ASSERT_NE(CheckWith("1.0.0", "", "1.1"), nullptr);
  EXPECT_EQ(TextAt("ZorvinPopupForceUpdate/Window/Title"), templateTitle);
  EXPECT_EQ(TextAt("ZorvinPopupForceUpdate/Window/GroupOkCancel/Cancel/Label"), "Cancel");
}

TEST_F(ForceUpdate, WhileTheForcedPopupIsUpNothingBehindItReactsAndItSurvivesSceneLoads) {
  // A screen behind: the consent dialog (the highest of the other overlays) with its buttons.
  auto dialog = eng::Resources::Load<eng::Prefab>("UI/ConsentDialog");
  ASSERT_TRUE(dialog);
  auto* behind = eng::Instantiate(dialog);
  // The dialog must outlive the scene change further down; otherwise the last CanClick would fail
  // only because the button is gone, and would prove nothing about the popup.
  eng::DontDestroyOnLoad(behind);
  int clicks = 0;
  behind->transform()->Find("Panel/Main/Consent")->gameObject()->GetComponent<eng::Button>()->onClick.Add(behind, [&] {
    ++clicks;
  });
  Run(0.05);
  // CanClick really clicks, as the count of 1 shows. This proves that the button reacts before the
  // popup covers it.
  ASSERT_TRUE(CanClick("ConsentDialog/Panel/Main/Consent"));
  ASSERT_EQ(clicks, 1);

  ASSERT_NE(CheckWith("1.0.0", "2.0", "2.0"), nullptr);
  EXPECT_FALSE(CanClick("ConsentDialog/Panel/Main/Consent"));
  // The count is still 1, so the click did not get through to the dialog behind.
  EXPECT_EQ(clicks, 1);

  eng::Input::Post(eng::InputEvent{eng::InputEvent::Kind::Key, "Escape"});
  Run(0.1);
  // The back key must not dismiss a forced update.
  EXPECT_TRUE(Active("ZorvinPopupForceUpdate/Window/GroupOk/Update"));

  // The builder accepts the name "Other" and creates nothing, which is enough for a real scene
  // change.
  eng::SceneManager::RegisterBuilder([](const std::string& name) { return name == "Other"; });
  eng::SceneManager::RegisterSceneName("Other");
  eng::SceneManager::LoadScene("Other");
  Run(0.1);
  EXPECT_TRUE(Active("ZorvinPopupForceUpdate/Window/GroupOk/Update"));
  EXPECT_FALSE(CanClick("ConsentDialog/Panel/Main/Consent"));
  Click("ZorvinPopupForceUpdate/Window/GroupOk/Update");
  // After the scene change the popup must still work as well as be visible: its button opens
  // exactly one link.
  EXPECT_EQ(opened.size(), 1u);
}

}  // namespace
