/*
 * Follows install conversion data from the desktop attribution service to the places where the
 * game reads it. A report enters through the component's callback, is merged into the data already
 * held, is saved in the data pool under kPoolKey, and is published both as run values and as
 * player properties. Text that cannot be used goes under kRejectedKey and leaves the rest as it
 * was. The component, the run values, the player properties and the pool are process-wide state,
 * so the fixture clears them around each test, and a restart clears everything but the pool. The
 * last test adds the consent flow, whose end starts the SDK.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "integrations/attribution/ZorvinAppsFlyerAndAdjust.h"
#include "sdk/analytics/ZorvinAttribution.h"
#include "sdk/config/ZDeviceInfoRepo.h"
#include "sdk/config/ZPlayerInfoRepo.h"
#include "sdk/core/Data/ZDataPool.h"
#include "services/attribution/DesktopAttribution.h"
#include "tests/services/ServicesTestSupport.h"

namespace {

using Tavro::Services::AttributionSettings;
using Tavro::Services::ConversionKind;
using Tavro::Services::DesktopAttribution;
using Component = Zorvin::Integrations::ZorvinAppsFlyerAndAdjust;
using Values = Zorvin::ZorvinAppsFlyerAndAdjust;
using Zorvin::ZPlayerInfoRepo;

class Attribution : public Testing::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    Zorvin::ZDataPool::Instance().cache.Clear();
    ZPlayerInfoRepo::ResetForTests();
    Zorvin::ZDeviceInfoRepo::ResetForTests();
    Component::ResetForTests();
    Values::Publish({});
  }
  // The shared state is cleared before the base class tears down its own environment, the reverse
  // of the order in SetUp().
  void TearDown() override {
    Component::ResetForTests();
    Values::Publish({});
    Zorvin::ZDataPool::Instance().cache.Clear();
    ZPlayerInfoRepo::ResetForTests();
    ServicesTest::TearDown();
  }
  /// A start of the game: the stand-in with `settings`, the component on a start-up object.
  Component* Start(AttributionSettings settings) {
    // The service has to be in place before AddComponent, because the component already publishes
    // a stored copy while it is being added.
    Component::UseSdk(std::make_unique<DesktopAttribution>(settings));
    auto* go = eng::GameObject::Create("Attribution");
    return go->AddComponent<Component>();
  }
  /// A new process: the component and the run's values go, the data pool stays (its file would).
  void Restart() {
    if (auto* go = eng::GameObject::Find("Attribution")) eng::Destroy(go);
    // Running frames lets the destroyed component go before the shared state is cleared, so the
    // old run cannot mix with the next one.
    Run(0.05);
    Component::ResetForTests();
    Values::Publish({});
    ZPlayerInfoRepo::ResetForTests();
  }
  static std::string Property(const char* key) {
    const auto props = ZPlayerInfoRepo::SelfDefine::Properties();
    return props.contains(key) ? props.at(key).dump() : "<none>";
  }
  static AttributionSettings Campaign() {
    AttributionSettings s;
    s.conversion = ConversionKind::Campaign;
    s.mediaSource = "spring_network";
    s.campaign = "spring_sale";
    s.adSet = "set_b";
    s.conversionDelay = 1.0;
    return s;
  }
};

// The delay of 1.0 s counts from StartSDK(), not from the start of the component. At 0.5 s after
// it nothing has arrived; at 0.5 + 0.6 = 1.1 s the report is in.
TEST_F(Attribution, CampaignDataArrivesAfterTheStartIsStoredPublishedAndReadAgainAfterARestart) {
  Start(Campaign());
  Run(0.1);
  EXPECT_EQ(Property("appsflyerMediaSource"), "<none>");  // a fresh install publishes nothing
  Component::StartSDK();
  Run(0.5);
  EXPECT_TRUE(Component::ConversionData().empty());  // not before the delay
  Run(0.6);
  ASSERT_FALSE(Component::ConversionData().empty());
  EXPECT_EQ(Property("appsflyerMediaSource"), "\"spring_network\"");
  EXPECT_EQ(Property("appsflyerCampaignID"), "\"spring_sale\"");
  EXPECT_EQ(Property("appsflyerAdgroup"), "\"set_b\"");
  EXPECT_EQ(Property("appsflyerAfStatus"), "\"Non-organic\"");
  EXPECT_EQ(Property("appsflyerIsRetargeting"), "false");
  EXPECT_EQ(Values::AppsflyerMediaSource(), "spring_network");
  const std::string id = Values::AppsflyerID();
  EXPECT_FALSE(id.empty());
  EXPECT_EQ(Property("appsflyerId"), "\"" + id + "\"");
  EXPECT_EQ(Zorvin::ZDataPool::Instance().GetOrDefault<std::string>(Component::kPoolKey, ""),
            Component::ConversionData());

  const auto lines = Lines("attribution");
  // Stops the test before lines[0] and lines[1] are read from a log that is too short.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_NE(lines[0].find("\"event\":\"init\""), std::string::npos);
  EXPECT_NE(lines[1].find("\"event\":\"start\""), std::string::npos);
  EXPECT_NE(lines.back().find("\"media_source\":\"spring_network\""), std::string::npos);

  // Next start: the stored copy is published before the SDK reports anything.
  Restart();
  AttributionSettings never;
  // With a delay of 1000 s, and StartSDK() not called in this run, no report can arrive. Whatever
  // is published below must come from the data pool.
  never.conversionDelay = 1000;
  Start(never);
  // No frame has run since Start(), so the stored copy has to be published during AddComponent
  // itself.
  EXPECT_EQ(Values::AppsflyerMediaSource(), "spring_network");
  EXPECT_EQ(Values::AppsflyerCampaignID(), "spring_sale");
  // Start() built a new DesktopAttribution, so the id has to outlive the object that first handed
  // it out.
  EXPECT_EQ(Component::Sdk().GetAppsFlyerId(), id);  // the install keeps its id
}

TEST_F(Attribution, OrganicAndFailedConversionsAndOpenAttributionOnlyLog) {
  AttributionSettings failing;
  failing.conversion = ConversionKind::Failure;
  failing.conversionDelay = 0;
  Start(failing);
  Component::StartSDK();
  Run(0.1);
  EXPECT_EQ(LogCount("------onConversionDataFail : "), 1);
  // A failed conversion writes its log lines but leaves both the held data and the player
  // properties untouched.
  EXPECT_TRUE(Component::ConversionData().empty());
  EXPECT_EQ(Property("appsflyerMediaSource"), "<none>");
  EXPECT_NE(Lines("attribution").back().find("conversion_failure"), std::string::npos);

  Restart();
  AttributionSettings organic;
  organic.conversionDelay = 0;
  Start(organic);
  Component::StartSDK();
  Run(0.1);
  // An organic install is a successful conversion, so its status is published like that of a
  // campaign.
  EXPECT_EQ(Property("appsflyerAfStatus"), "\"Organic\"");
  EXPECT_EQ(Property("appsflyerMediaSource"), "\"\"");
}

// The reports are passed straight to the callback, so neither StartSDK() nor a delay plays a part.
// Each report overwrites only the keys it carries: the second has no media_source, so "net_a"
// stays while the campaign id becomes "c2".
TEST_F(Attribution, ReportsMergeIntoTheEarlierOnesAndRetargetingReadsTrueCaseBlind) {
  auto* c = Start(AttributionSettings{});
  c->onConversionDataSuccess(R"({"media_source":"net_a","is_retargeting":"True"})");
  EXPECT_EQ(Property("appsflyerIsRetargeting"), "true");
  // Only a form of "true" counts as retargeting, so "yes" turns the earlier true back to false.
  c->onConversionDataSuccess(R"({"campaign_id":"c2","is_retargeting":"yes"})");
  EXPECT_EQ(Values::AppsflyerMediaSource(), "net_a");  // kept from the earlier report
  EXPECT_EQ(Values::AppsflyerCampaignID(), "c2");
  EXPECT_EQ(Property("appsflyerIsRetargeting"), "false");
  // A JSON boolean is accepted as well as text. The number 125 is published as the text "125",
  // while the retargeting flag is published as a real boolean.
  c->onConversionDataSuccess(R"({"is_retargeting":true,"cost_cents_USD":125})");
  EXPECT_EQ(Property("appsflyerIsRetargeting"), "true");
  EXPECT_EQ(Property("appsflyerCostCentsUsd"), "\"125\"");
}

TEST_F(Attribution, BadConversionDataIsKeptAsideAndChangesNothing) {
  auto* c = Start(AttributionSettings{});
  c->onConversionDataSuccess(R"({"media_source":"good"})");
  const std::string good = Component::ConversionData();
  // This is well-formed JSON with a known key, so only its size can have it rejected: the text
  // around the x's adds 19 bytes to the limit.
  const std::string huge = "{\"media_source\":\"" + std::string(Component::kMaxConversionBytes, 'x') + "\"}";
  // Not UTF-8, and a long text whose cut at the length limit falls inside a two-byte character: both
  // are kept aside as valid UTF-8 (the pool's file is JSON) instead of failing the SDK's callback.
  std::string cutInside = "{\"ab\":\"";
  while (cutInside.size() <= Component::kMaxConversionBytes) cutInside += "\xc3\xa9";
  // The opening {"ab":" is 7 bytes long, so the two-byte characters begin at the odd offsets 7, 9,
  // 11 and so on. A cut at an even length therefore splits one of them.
  cutInside += "\"}";
  // The first two texts are valid JSON but not objects, so parsing alone does not make a report
  // acceptable.
  for (const std::string& bad : {std::string("[1,2]"), std::string("\"text\""), std::string("{broken"), huge,
                                 std::string("{\"af_status\":\"Orga\x91\"}"), cutInside}) {
    SCOPED_TRACE(bad.substr(0, 40));
    const int before = LogCount("kept aside");
    c->onConversionDataSuccess(bad);
    EXPECT_EQ(LogCount("kept aside"), before + 1);
    EXPECT_EQ(Component::ConversionData(), good);
    EXPECT_EQ(Values::AppsflyerMediaSource(), "good");
    EXPECT_EQ(Zorvin::ZDataPool::Instance().GetOrDefault<std::string>(Component::kPoolKey, ""), good);
    // Only the first 5 bytes are compared, because the copy kept aside may be shortened or have
    // its invalid bytes replaced further on. In each of these texts the first 5 bytes are plain
    // ASCII.
    EXPECT_EQ(Zorvin::ZDataPool::Instance().GetOrDefault<std::string>(Component::kRejectedKey, "").substr(0, 5),
              bad.substr(0, 5));
  }
  // Values of other kinds are skipped; keys outside the published set are never published.
  c->onConversionDataSuccess(R"({"media_source":{"nested":1},"af_ad":null,"secret_extra":"x","adgroup":"g"})");
  EXPECT_EQ(Values::AppsflyerMediaSource(), "good");
  EXPECT_EQ(Values::AppsflyerAdgroup(), "g");
  EXPECT_EQ(Property("secret_extra"), "<none>");
  // The count stays at 15 whatever keys a report brings; publishing secret_extra as well would
  // raise it.
  EXPECT_EQ(ZPlayerInfoRepo::SelfDefine::Properties().size(), 15u);
}

// A bad stored copy is handled like a bad report: it moves to kRejectedKey with one log line, and
// the component starts with no conversion data instead of failing.
TEST_F(Attribution, AnUnreadableStoredCopyIsSetAsideAndTheStartGoesOn) {
  Zorvin::ZDataPool::Instance().Save<std::string>(Component::kPoolKey, "not json at all");
  Start(AttributionSettings{});
  EXPECT_EQ(LogCount("kept aside"), 1);
  EXPECT_TRUE(Component::ConversionData().empty());
  EXPECT_EQ(Zorvin::ZDataPool::Instance().GetOrDefault<std::string>(Component::kRejectedKey, ""), "not json at all");
  EXPECT_EQ(Property("appsflyerMediaSource"), "<none>");
}

}  // namespace

#include "integrations/attribution/PopupConsent.h"
#include "integrations/consent/ZorvinUMP.h"
#include "services/consent/DesktopConsent.h"

namespace {

// The consent update takes 0.1 s, so by 0.2 s it is over, yet the SDK must wait until
// ShowConsentForm has ended the flow. The conversion then needs another 0.5 s after the start,
// which the last two runs cover together.
TEST_F(Attribution, TheEndOfTheConsentFlowStartsTheSdk) {
  Zorvin::ZorvinUMP::ResetForTests();
  Tavro::Services::ConsentSettings notRequired;
  notRequired.required = false;
  notRequired.updateDelay = 0.1;
  Zorvin::ZorvinUMP::UseConsent(std::make_unique<Tavro::Services::DesktopConsent>(notRequired));
  AttributionSettings campaign = Campaign();
  campaign.conversionDelay = 0.5;
  Start(campaign)->gameObject()->AddComponent<Zorvin::Integrations::PopupConsent>();
  // Looks for the start event in the service's own log, so it proves that the call reached the SDK
  // and not merely that the component asked for it.
  auto started = [this] {
    for (const auto& line : Lines("attribution"))
      if (line.find("\"event\":\"start\"") != std::string::npos) return true;
    return false;
  };
  Run(0.2);
  EXPECT_FALSE(started());  // not before the flow ends
  Zorvin::ZorvinUMP::ShowConsentForm([] {}, [] {});
  Run(0.5);
  EXPECT_TRUE(started());
  Run(0.5);
  EXPECT_FALSE(Values::AppsflyerID().empty());
  EXPECT_EQ(Values::AppsflyerMediaSource(), "spring_network");
  // The fixture does not reset the consent state, so this test does so itself at both ends.
  Zorvin::ZorvinUMP::ResetForTests();
}

}  // namespace
