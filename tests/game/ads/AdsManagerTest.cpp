// AdsManager over the desktop ad-mediation stand-in, configured through services.json as a player's
// data directory would be.
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Diagnostics.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UISystem.h"
#include "game/ads/AdsManager.h"
#include "game/controller/Magnet.h"
#include "game/controller/PlayerController.h"
#include "game/ui/hud/HudModule.h"
#include "game/ui/hud/PanelManager.h"
#include "game/world/Pickups.h"
#include "integrations/analytics/FirebaseInit.h"
#include "integrations/attribution/ZorvinAppsFlyerAndAdjust.h"
#include "integrations/consent/ZorvinUMP.h"
#include "services/ads/DesktopAdMediation.h"
#include "services/consent/DesktopConsent.h"
#include "tests/game/world/LevelTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

// Drives AdsManager through whole ad requests and judges them by the callbacks counted in
// completed and failed, by the mediation's diagnostics and by the lines the services write to
// their .jsonl files. Start must come first in a test, since it writes the settings and creates
// the panels and the manager; Seconds and Frames then move the world on so that loads, videos and
// timeouts can proceed. A test that needs a second configuration calls TearDown and SetUp itself
// before another Start.
class Ads : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    ResetSdks();
    RegisterHudKinds();
    RegisterAdsKinds();
    RegisterAdsDiagnostics();
  }
  void TearDown() override {
    // The world goes first, so its components are gone before the SDK state they may still use is
    // reset.
    world.reset();
    ResetSdks();
    LevelTest::TearDown();
  }
  // The consent, attribution and analytics SDKs are the program's own; each test starts them afresh
  // in its own data directory.
  static void ResetSdks() {
    Zorvin::ZorvinUMP::ResetForTests();
    Zorvin::Integrations::ZorvinAppsFlyerAndAdjust::ResetForTests();
    Zorvin::Integrations::FirebaseInit::ResetForTests();
  }
  /// Writes services.json (fast loads, no consent region unless asked) and starts the manager with a
  /// panel registry; runs until the consent flow has had its time.
  AdsManager* Start(const std::string& ads, const std::string& consent = R"({"required": false})") {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the manager exists and could read it. Both arguments are pasted in as raw JSON and
    // must be whole objects, such as {}.
    std::ofstream(dir / "services.json") << R"({"ads": )" << ads << R"(, "consent": )" << consent << "}";
    panels = eng::GameObject::Create("Panels")->AddComponent<PanelManager>();
    manager = eng::GameObject::Create("Ads")->AddComponent<AdsManager>();
    Seconds(0.5);
    return manager;
  }
  void Click(const std::string& path) {
    // An ASSERT in a helper leaves only the helper: after a failed click the test is marked as
    // failed but runs on.
    auto result = world->GetOrAddSystem<eng::UISystem>()->Click(path);
    ASSERT_TRUE(result.ok) << path << ": " << result.error;
  }
  // Collected anew on each call, so every check sees the state of that moment.
  nlohmann::json Mediation() const { return eng::Diagnostics::Collect("ads")["mediation"]; }
  std::vector<std::string> Lines(const std::string& service) const {
    std::ifstream in(dir / "services" / (service + ".jsonl"));
    // A file that was never written gives a failed stream, so the loop ends at once and the list
    // stays empty; the checks that nothing was sent rely on this.
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  int Count(const std::string& service, const std::string& part) const {
    int n = 0;
    // Each line adds 1 at most, however often the part occurs in it. A bare word matches anywhere
    // in the line, while a part with quotes and colons also depends on the exact spacing the
    // service writes.
    for (const auto& l : Lines(service)) n += l.find(part) != std::string::npos;
    return n;
  }
  bool ToastShown() const { return panels->IsPanelActive("NPCReward"); }

  // Start sets these two pointers to components of the current world, so after a TearDown they
  // must not be used until the next Start.
  PanelManager* panels = nullptr;
  AdsManager* manager = nullptr;
  int completed = 0, failed = 0;
};

TEST_F(Ads, NothingLoadsBeforeTheConsentAnswerAndEverythingAfterIt) {
  Start(R"({"rewarded": {"load_delay": 0.5}})", R"({"required": true})");
  // Two seconds are well beyond the 0.5 s load delay, so an empty mediation here means that
  // loading waits for the answer and is not merely slow.
  Seconds(2);
  EXPECT_FALSE(manager->IsMediationStarted());
  EXPECT_FALSE(Mediation()["initialized"]);
  EXPECT_EQ(&AdService::Current(), manager);
  manager->ShowRewardedAds(
      "WatchAds", [&] { ++completed; }, [&] { ++failed; });
  EXPECT_TRUE(ToastShown()) << "no video before the mediation starts: the not-ready toast";
  // Declining also ends the wait for an answer: the mediation starts and the ads load after it all
  // the same.
  Click(Services::DesktopConsent::kDoNotConsentPath);
  Seconds(1.5);
  EXPECT_TRUE(manager->IsMediationStarted());
  EXPECT_TRUE(manager->IsRewardedVideoAvailable());
  EXPECT_EQ(Mediation()["banner"]["state"], "ready");
  EXPECT_EQ(Mediation()["interstitial"]["state"], "ready");
  // The request made too early is not kept: no callback comes for it, even now that a video is
  // ready.
  EXPECT_EQ(completed + failed, 0);
}

TEST_F(Ads, InterstitialsAskedForBeforeOneIsReadyOnlyLoadAndTheReadyOneShowsOnALaterRequest) {
  Start(R"({"interstitial": {"load_delay": 2, "close_after": 1, "video_length": 2}})");
  int closed = 0, early = 0;
  manager->ShowInterstitialAd("Pause", [&] { ++early; });
  manager->ShowInterstitialAd("Pause", [&] { ++early; });
  EXPECT_FALSE(manager->IsShowingAd());
  EXPECT_EQ(Count("attribution", "af_inters_show"), 0);
  // With the half second already run in Start this makes 2.5 s, past the 2 s load delay.
  Seconds(2);
  ASSERT_TRUE(manager->IsInterstitialAdsAvailable());
  manager->ShowInterstitialAd("Finish", [&] { ++closed; });
  EXPECT_TRUE(manager->IsShowingAd());
  // 1.2 s is past close_after (1 s) but short of the 2 s video, so the ad is closed by its button
  // and not by its end.
  Seconds(1.2);
  Click(Services::DesktopAdMediation::kClosePath);
  Seconds(0.1);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(early, 0) << "a request that only loaded keeps no callback";
  EXPECT_FALSE(manager->IsShowingAd());
  EXPECT_EQ(Count("attribution", R"("name":"af_inters_show")"), 1);
  EXPECT_EQ(Count("attribution", R"("name":"af_inters_displayed")"), 1);
  EXPECT_EQ(Mediation()["interstitial"]["state"], "loading") << "the next one is asked for at the close";
}

// Every way a rewarded request can end, each with its callback and nothing else.
TEST_F(Ads, RewardedCallbacksFollowHowTheVideoEnded) {
  // Decides what the loop does with the video: Watched waits 5.2 s before the close, ClosedEarly
  // waits 1 s, and NotReady has nothing on screen to click.
  enum class End { Watched, ClosedEarly, NotReady };
  struct Case {
    const char* name;
    const char* ads;
    End end;
    bool withFailure;  // the caller gives a failure callback (else the notice panel opens)
    int completed, failed;
    bool notice, toast;
  };
  const Case cases[] = {
      {"watched, reward before close", R"({"reward_order": "before_close"})", End::Watched, true, 1, 0, false, false},
      {"watched, reward after close", R"({"reward_order": "after_close"})", End::Watched, true, 0, 1, false, false},
      {"closed early", R"({})", End::ClosedEarly, true, 0, 1, false, false},
      {"closed early, default failure", R"({})", End::ClosedEarly, false, 0, 0, true, false},
      {"no fill", R"({"rewarded": {"fill_rate": 0}})", End::NotReady, true, 0, 0, false, true},
      {"load error", R"({"rewarded": {"failure_rate": 1}})", End::NotReady, true, 0, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case needs its own settings, world and service files, so the fixture is rebuilt by
    // hand. The first pass takes down what the framework set up, and the framework takes down the
    // last one.
    TearDown();
    SetUp();
    // The fixture object itself lives through all cases, so SetUp does not clear its counters.
    completed = failed = 0;
    Start(c.ads);
    Seconds(1.5);
    if (c.withFailure)
      manager->ShowRewardedAds(
          "Adsx2Coin", [&] { ++completed; }, [&] { ++failed; });
    else
      manager->ShowRewardedAds(
          "Adsx2Coin", [&] { ++completed; }, nullptr);
    EXPECT_EQ(ToastShown(), c.toast);
    EXPECT_EQ(manager->IsShowingAd(), c.end != End::NotReady);
    if (c.end == End::Watched) Seconds(5.2);
    if (c.end == End::ClosedEarly) Seconds(1);
    if (c.end != End::NotReady) Click(Services::DesktopAdMediation::kClosePath);
    Seconds(0.5);
    EXPECT_EQ(completed, c.completed);
    EXPECT_EQ(failed, c.failed);
    EXPECT_EQ(panels->IsPanelActive("NotifyPanel"), c.notice);
    EXPECT_FALSE(manager->IsShowingAd());
    Seconds(6);  // the next video loads; nothing more arrives for this one
    EXPECT_EQ(completed, c.completed);
    EXPECT_EQ(failed, c.failed);
    // A video that opened is reported once, whether watched or closed early; a request that found
    // none ready reports nothing.
    EXPECT_EQ(Count("attribution", R"("name":"af_rewarded_show")"), c.end == End::NotReady ? 0 : 1);
  }
}

TEST_F(Ads, ImpressionRevenueGoesToAnalyticsAndAttributionAndAnImpressionWithoutRevenueSendsNothing) {
  Start(R"({"seed": 3})");
  Seconds(1);
  manager->ShowBanner("PausePanel");
  Seconds(0.1);
  const auto analytics = Lines("analytics");
  // An ASSERT, because the checks below index the first line.
  ASSERT_EQ(analytics.size(), 1u);
  EXPECT_NE(analytics[0].find(
                R"("event":"ad_impression","params":{"ad_platform":"DesktopMediation","ad_source":"DesktopNetwork)"),
            std::string::npos)
      << analytics[0];
  // The pattern stops after 0.00, so later digits are free: 0.0042 would match, 0.01 would not.
  EXPECT_NE(analytics[0].find(R"(_banner","ad_format":"banner","currency":"USD","value":0.00)"), std::string::npos)
      << analytics[0];
  EXPECT_EQ(Count("attribution", R"("event":"ad_revenue")"), 1);
  EXPECT_EQ(Count("attribution", R"("mediation_network":"DesktopMediation")"), 1);

  // The second half expects no analytics lines at all, so it needs a rebuilt fixture; the
  // impression logged above would otherwise still be counted.
  TearDown();
  SetUp();
  Start(R"({"revenue_missing_rate": 1})");
  Seconds(1);
  manager->ShowBanner("PausePanel");
  manager->ShowRewardedAds("WatchAds", nullptr, [] {});
  Seconds(0.5);
  // One banner and one rewarded video: both were displayed, so the empty results below come from
  // the missing revenue and not from missing ads.
  EXPECT_EQ(Mediation()["impressions"], 2);
  EXPECT_TRUE(Lines("analytics").empty());
  EXPECT_EQ(Count("attribution", "ad_revenue"), 0);
  EXPECT_EQ(Count("attribution", "af_rewarded_show"), 1) << "the shown ad is still reported";
}

TEST_F(Ads, ImpressionsGoThroughTheProgramsAnalyticsSdkSoItsCollectionSwitchHoldsForThem) {
  Zorvin::Integrations::FirebaseInit::Sdk().SetAnalyticsCollectionEnabled(false);
  Start(R"({"seed": 3})");
  Seconds(1);
  manager->ShowBanner("PausePanel");
  Seconds(0.1);
  EXPECT_EQ(Mediation()["impressions"], 1);
  // The switch leaves a line of its own, which shows that the analytics file is written and that
  // the zero below is not due to an absent file.
  EXPECT_EQ(Count("analytics", R"("event":"collection_enabled")"), 1);
  EXPECT_EQ(Count("analytics", "ad_impression"), 0) << "collection is off, yet the ads' impression was logged";
  // Attribution is a separate SDK, so the analytics switch does not hold back its revenue line.
  EXPECT_EQ(Count("attribution", R"("event":"ad_revenue")"), 1);
}

TEST_F(Ads, AnAdThatNeverOpensEndsTheRequestAsFailedSoNoScreenWaits) {
  Start(R"({})");
  Seconds(1.5);
  // The service stops answering: the video it has loaded never reports anything.
  eng::Destroy(eng::GameObject::Find("AdMediation"));
  Frames(1);
  // The manager still counts the loaded video as available although the service object is gone, so
  // the request is accepted and the open timeout has to end it.
  ASSERT_TRUE(manager->IsRewardedVideoAvailable());
  manager->ShowRewardedAds(
      "WatchAds", [&] { ++completed; }, [&] { ++failed; });
  EXPECT_TRUE(manager->IsShowingAd());
  // The margin of 0.2 s carries the run just past the timeout, whatever value the constant has.
  Seconds(AdsManager::kOpenTimeout + 0.2);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(manager->IsShowingAd());
}

TEST_F(Ads, FocusLossAndPauseDuringAVideoStopItsClockAndTheRewardComesOnce) {
  Start(R"({})");
  Seconds(1.5);
  manager->ShowRewardedAds(
      "WatchAds", [&] { ++completed; }, [&] { ++failed; });
  Seconds(2);
  world->SendApplicationFocus(false);
  // Ten seconds are longer than the whole video, so a clock that ran on without focus would have
  // completed it.
  Seconds(10);
  EXPECT_FALSE(Mediation()["showing"]["completed"]) << "the video does not play on unseen";
  EXPECT_EQ(completed + failed, 0);
  world->SendApplicationFocus(true);
  world->SendApplicationPause(true);
  world->SendApplicationPause(false);
  // Together with the 2 s played before the focus was lost this makes 5.2 s of play, enough to
  // complete the video; the ten seconds between do not count.
  Seconds(3.2);
  EXPECT_TRUE(Mediation()["showing"]["completed"]);
  Click(Services::DesktopAdMediation::kClosePath);
  // Focus changes once more after the close, so a second reward or a late failure set off by it
  // would show in the counts.
  world->SendApplicationFocus(false);
  Seconds(1);
  world->SendApplicationFocus(true);
  Seconds(1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(failed, 0);
}

TEST_F(Ads, TheDumpShowsWhatIsLoadedAndWhatIsShowing) {
  Start(R"({})");
  Seconds(1.5);
  manager->ShowRewardedAds("Trigger", nullptr, nullptr);
  Seconds(0.1);
  // Taken while the video is still open, since the showing entries describe the ad on screen.
  const nlohmann::json ads = eng::Diagnostics::Collect("ads");
  EXPECT_EQ(ads["consentFlow"], "ended");
  EXPECT_EQ(ads["showing"], "rewarded");
  EXPECT_EQ(ads["mediation"]["showing"]["placement"], "Trigger");
  EXPECT_EQ(ads["mediation"]["banner"]["state"], "ready");
}

TEST_F(Ads, ABadgedMagnetIsTheRewardOfAWatchedTriggerAdOnly) {
  Solid("floor", {0, -0.5f}, {40, 1});
  auto* player = Place("Player", {0, 0.4f, 0})->GetComponent<PlayerController>();
  Start(R"({})");
  Seconds(1.5);
  eng::Collider2D* body = player->GetComponent<eng::Collider2D>();
  // The item stands 5 units away from the player, and the test makes each touch by calling
  // OnTriggerEnter2D itself.
  auto* magnet = Place("MagnetItem", {5, 1, 0})->GetComponent<MagnetItem>();
  // Read through a reference: the item is freed once taken.
  const eng::Ref<eng::GameObject> item = magnet->gameObject();
  ASSERT_TRUE(magnet->goAds->activeInHierarchy()) << "the magnet item carries its ad badge";
  // Closed early: no magnet, the item stays, the notice tells why.
  magnet->OnTriggerEnter2D(body);
  EXPECT_EQ(Mediation()["showing"]["placement"], "Trigger");
  magnet->OnTriggerEnter2D(body);  // touched again while the ad shows: no second request
  EXPECT_EQ(Count("attribution", "af_rewarded_show"), 1);
  Seconds(1);
  Click(Services::DesktopAdMediation::kClosePath);
  Seconds(0.2);
  // The player's own magnet is a separate object from the item: it stays inactive until the reward
  // switches it on.
  EXPECT_FALSE(player->magnet->gameObject()->activeSelf());
  EXPECT_FALSE(magnet->gameObject()->IsDestroyed());
  EXPECT_TRUE(panels->IsPanelActive("NotifyPanel"));
  // Watched to the end: the magnet, once.
  Seconds(1.5);
  // The wait before this touch lets the next video load, as the first one was used up by the early
  // close.
  magnet->OnTriggerEnter2D(body);
  Seconds(5.2);
  Click(Services::DesktopAdMediation::kClosePath);
  Seconds(0.2);
  EXPECT_TRUE(player->magnet->gameObject()->activeSelf());
  EXPECT_EQ(item, nullptr) << "the magnet item is taken";
}

}  // namespace
}  // namespace Testing
