#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/UI.h"
#include "services/ads/DesktopAdMediation.h"
#include "tests/services/ServicesTestSupport.h"

namespace {

using namespace Tavro::Services;

// TearDown resets the world while `ads` is still alive; `ads` itself goes later, with the fixture
// object, unless a test resets it first.
class AdMediation : public Testing::ServicesTest {
 protected:
  // Starts a stand-in with `settings` and records every event as "<frame> <name>".
  void Start(AdSettings settings = {}) {
    ads = std::make_unique<DesktopAdMediation>(std::move(settings));
    // The name is captured by value because the handler outlives this call.
    auto on = [this](eng::Event<>& e, std::string name) { e.Add([this, name] { Record(name); }); };
    on(ads->interstitialOpened, "interstitial_opened");
    on(ads->interstitialClosed, "interstitial_closed");
    on(ads->rewardedVideoOpened, "rewarded_opened");
    on(ads->rewardedVideoClosed, "rewarded_closed");
    on(ads->rewardedVideoAvailable, "available");
    on(ads->rewardedVideoUnavailable, "unavailable");
    ads->rewardedVideoRewarded.Add([this](const std::string& placement) { Record("rewarded " + placement); });
    ads->impressionDataReady.Add([this](const ImpressionData& d) {
      impressions.push_back(d);
      Record("impression " + d.adUnit);
    });
    // Init comes last, so no event it leads to can be missed by the handlers above.
    ads->Init("0123abcd9");
  }
  void Record(const std::string& name) {
    events.push_back(name);
    timed.push_back(std::to_string(eng::Time::frameCount()) + " " + name);
  }
  // Events without frame numbers, from index `from` on.
  std::vector<std::string> From(std::size_t from) const { return {events.begin() + from, events.end()}; }

  std::unique_ptr<DesktopAdMediation> ads;
  std::vector<std::string> events, timed;
  std::vector<ImpressionData> impressions;
};

using Events = std::vector<std::string>;

TEST_F(AdMediation, ARewardedVideoBecomesAvailableAfterItsLoadDelay) {
  AdSettings s;
  s.rewarded.loadDelay = 1.0;
  Start(s);
  // 59 frames, one short of the 60 that a 1 second delay takes. The next single frame must bring
  // the video, hence the stamp 60.
  Run(59.0 / 60.0);
  EXPECT_FALSE(ads->IsRewardedVideoAvailable());
  Run(1.0 / 60.0);
  EXPECT_TRUE(ads->IsRewardedVideoAvailable());
  EXPECT_EQ(timed, Events{"60 available"});
}

// Fill and failure rates decide every load: none, all, or (seeded) some.
TEST_F(AdMediation, FillAndFailureRatesDecideTheLoads) {
  struct Case {
    double fill, failure;
    bool available;
    const char* log;
  };
  const Case cases[] = {
      {1.0, 0.0, true, "rewarded_video loaded"},
      {0.0, 0.0, false, "rewarded_video load failed (no fill)"},
      {1.0, 1.0, false, "rewarded_video load failed (load error)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.log);
    // The lists and the log belong to the fixture and outlast a round, so the counts below would
    // otherwise include earlier cases.
    events.clear();
    log.clear();
    AdSettings s;
    s.rewarded.fillRate = c.fill;
    s.rewarded.failureRate = c.failure;
    s.retryDelay = 2.0;
    Start(s);
    Run(1.0);
    EXPECT_EQ(ads->IsRewardedVideoAvailable(), c.available);
    EXPECT_EQ(events, Events{c.available ? "available" : "unavailable"});
    EXPECT_EQ(LogCount(c.log), 1);
    // A failed load is retried by the SDK after the retry delay (and reported unavailable only once).
    Run(3.0);
    // The first failure comes at 1 s, the retry starts 2 s later and its load takes another 1 s,
    // so the second failure is due at 4 s, just inside the 1 + 3 seconds run.
    EXPECT_EQ(LogCount(c.log), c.available ? 1 : 2);
    EXPECT_EQ(events.size(), 1u);
  }
}

TEST_F(AdMediation, ARewardedVideoWatchedToTheEndRewardsBeforeItsClose) {
  Start();
  Run(1.0);
  // Skips the "available" event of the first load.
  const auto start = events.size();
  ads->ShowRewardedVideo("Revive");
  // Events are raised from later ticks, so a caller is never re-entered from inside its own show
  // call.
  EXPECT_TRUE(events.size() == start) << "no event inside the call";
  Run(5.0);
  // After the full 5 seconds the reward is already there although the ad is still open and nobody
  // has clicked.
  EXPECT_EQ(From(start), (Events{"unavailable", "rewarded_opened", "impression rewarded_video", "rewarded Revive"}));
  Click(DesktopAdMediation::kClosePath);
  Run(1.0 / 60.0);
  EXPECT_EQ(From(start).back(), "rewarded_closed");
  EXPECT_FALSE(ads->IsShowingAd());
  // The next video loads by itself.
  Run(1.0);
  EXPECT_EQ(From(start).back(), "available");
}

TEST_F(AdMediation, ARewardedVideoClosedEarlyGrantsNothing) {
  Start();
  Run(1.0);
  const auto start = events.size();
  ads->ShowRewardedVideo("Adsx2Coin");
  // 4.9 seconds is 294 frames, six short of the 300 that earn the reward.
  Run(4.9);
  Click(DesktopAdMediation::kClosePath);
  // Longer than the whole video, so a reward still pending after the close would show up in the
  // list.
  Run(6.0);
  EXPECT_EQ(From(start),
            (Events{"unavailable", "rewarded_opened", "impression rewarded_video", "rewarded_closed", "available"}));
}

TEST_F(AdMediation, TheRewardCanBeSetToArriveAfterTheClose) {
  AdSettings s;
  s.rewardOrder = RewardOrder::AfterClose;
  Start(s);
  Run(1.0);
  const auto start = events.size();
  ads->ShowRewardedVideo("Trigger");
  Run(5.0);
  // The video has been watched to its end, but in this order the reward is held back until the
  // close.
  EXPECT_EQ(From(start).back(), "impression rewarded_video");
  Click(DesktopAdMediation::kClosePath);
  Run(1.0 / 60.0);
  EXPECT_EQ(From(start), (Events{"unavailable", "rewarded_opened", "impression rewarded_video", "rewarded_closed",
                                 "rewarded Trigger"}));
}

TEST_F(AdMediation, TheInterstitialCloseButtonAppearsWhenAllowed) {
  AdSettings s;
  s.interstitial.closeAfter = 3.0;
  Start(s);
  ads->LoadInterstitial();
  EXPECT_FALSE(ads->IsInterstitialReady());
  Run(1.0);
  ASSERT_TRUE(ads->IsInterstitialReady());
  const auto start = events.size();
  ads->ShowInterstitial("Finish");
  // Readiness drops inside the show call, before any event is raised, so a second show cannot
  // count on the same ad.
  EXPECT_FALSE(ads->IsInterstitialReady());
  // 174 frames; the 0.1 seconds further down adds 6 and reaches the 180 frames of closeAfter.
  Run(2.9);
  EXPECT_FALSE(ads->IsCloseShown());
  // CanClick performs the click when it can, so a button present too early would also close the ad
  // and fail the checks after it.
  EXPECT_FALSE(CanClick(DesktopAdMediation::kClosePath));
  EXPECT_TRUE(ads->IsShowingAd());
  Run(0.1);
  EXPECT_TRUE(ads->IsCloseShown());
  Click(DesktopAdMediation::kClosePath);
  Run(1.0 / 60.0);
  EXPECT_EQ(From(start), (Events{"interstitial_opened", "impression interstitial", "interstitial_closed"}));
  // Interstitials wait for the next request to load again.
  Run(2.0);
  EXPECT_FALSE(ads->IsInterstitialReady());
}

TEST_F(AdMediation, AShownAdCoversTheGameAndRunsWhileTheGameIsFrozen) {
  Start();
  Run(1.0);
  // With the game's time scale at zero the ad must still reach its reward after 5 seconds, so its
  // timers cannot follow scaled time.
  eng::Time::SetTimeScale(0);
  ads->ShowRewardedVideo("in_game_coin_ads");
  Run(1.0 / 60.0);
  // The overlay lies over everything at the screen's centre: a click there lands on it.
  auto* overlay = eng::GameObject::Find(DesktopAdMediation::kFullScreenPath);
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(CanClick(DesktopAdMediation::kFullScreenPath));
  Run(5.0);
  EXPECT_EQ(events.back(), "rewarded in_game_coin_ads");
  eng::Time::SetTimeScale(1);
}

TEST_F(AdMediation, EveryImpressionReportsItsNetworkInstanceUnitAndRevenue) {
  AdSettings s;
  s.networks = {"NetA", "NetB"};
  s.banner.revenueMin = 0.001;
  s.banner.revenueMax = 0.002;
  Start(s);
  // Asking for display before any banner is loaded is allowed: the request is kept and the banner
  // shows once its load is done.
  ads->DisplayBanner();
  ads->LoadBanner(BannerSize::Smart, BannerPosition::Bottom);
  ads->LoadInterstitial();
  Run(1.0);
  EXPECT_TRUE(ads->IsBannerShown());
  ads->ShowInterstitial("Pause");
  Run(3.0);
  Click(DesktopAdMediation::kClosePath);
  ads->ShowRewardedVideo("WatchAds");
  Run(1.0 / 60.0);
  // The order matters for the arrays below: the banner reports during the first second, the
  // interstitial when shown, the rewarded video last.
  ASSERT_EQ(impressions.size(), 3u);
  const char* units[] = {"banner", "interstitial", "rewarded_video"};
  const AdFormatSettings* formats[] = {&s.banner, &s.interstitial, &s.rewarded};
  for (int i = 0; i < 3; ++i) {
    const auto& d = impressions[i];
    EXPECT_EQ(d.adUnit, units[i]);
    // The network is drawn from the list, so either name is right, but the instance name must be
    // built from the same draw, such as NetA_banner.
    EXPECT_TRUE(d.adNetwork == "NetA" || d.adNetwork == "NetB") << d.adNetwork;
    EXPECT_EQ(d.instanceName, d.adNetwork + "_" + units[i]);
    ASSERT_TRUE(d.revenue.has_value());
    EXPECT_GE(*d.revenue, formats[i]->revenueMin);
    EXPECT_LE(*d.revenue, formats[i]->revenueMax);
  }
  // The banner is a strip across the bottom of the screen.
  auto* banner = eng::GameObject::Find(DesktopAdMediation::kBannerPath);
  ASSERT_NE(banner, nullptr);
  auto* rect = banner->GetComponent<eng::RectTransform>();
  // Anchors from (0, 0) to (1, 0) span the full width along the bottom edge.
  EXPECT_EQ(rect->anchorMin(), eng::Vec2(0, 0));
  EXPECT_EQ(rect->anchorMax(), eng::Vec2(1, 0));
  ads->HideBanner();
  // No frame runs in between, so hiding must remove the object within the call.
  EXPECT_EQ(eng::GameObject::Find(DesktopAdMediation::kBannerPath), nullptr);
}

TEST_F(AdMediation, ImpressionsCanComeWithoutRevenue) {
  AdSettings s;
  s.revenueMissingRate = 1.0;
  Start(s);
  Run(1.0);
  ads->ShowRewardedVideo("ClaimItem");
  Run(1.0 / 60.0);
  ASSERT_EQ(impressions.size(), 1u);
  EXPECT_FALSE(impressions[0].revenue.has_value());
}

TEST_F(AdMediation, CallsBeforeInitAreRefusedAndNothingLoads) {
  // Built directly because Start would call Init.
  ads = std::make_unique<DesktopAdMediation>();
  ads->LoadInterstitial();
  ads->ShowRewardedVideo("WatchAds");
  Run(2.0);
  EXPECT_FALSE(ads->IsInterstitialReady());
  EXPECT_FALSE(ads->IsRewardedVideoAvailable());
  EXPECT_EQ(LogCount("ads: LoadInterstitial before Init; ignored"), 1);
  EXPECT_EQ(LogCount("ads: ShowRewardedVideo before Init; ignored"), 1);
  EXPECT_EQ(ads->State()["initialized"], false);
}

// The same seed gives the same events on the same frames, whatever the draws decide.
TEST_F(AdMediation, TheSameSeedGivesTheSameEventsAndTimings) {
  // Plays 12 rounds of 6.5 seconds with rates that leave loads and revenues to the draws. It
  // returns the frame-stamped events followed by each impression's network and revenue, so a shift
  // of one frame already makes two runs differ.
  auto play = [this](std::uint64_t seed) {
    timed.clear();
    impressions.clear();
    AdSettings s;
    s.seed = seed;
    s.rewarded.fillRate = 0.5;
    s.interstitial.failureRate = 0.3;
    s.revenueMissingRate = 0.2;
    s.retryDelay = 0.5;
    s.networks = {"NetA", "NetB", "NetC"};
    Start(s);
    for (int round = 0; round < 12; ++round) {
      ads->LoadInterstitial();
      Run(1.5);
      if (ads->IsRewardedVideoAvailable())
        ads->ShowRewardedVideo("WatchAds");
      else if (ads->IsInterstitialReady())
        ads->ShowInterstitial("Finish");
      Run(5.0);
      if (ads->IsShowingAd()) Click(DesktopAdMediation::kClosePath);
    }
    std::vector<std::string> out = timed;
    for (const auto& d : impressions)
      out.push_back(d.adNetwork + " " + (d.revenue ? std::to_string(*d.revenue) : "none"));
    ads.reset();
    world.reset();  // the old world first: destroying it makes its predecessor current again
    world = std::make_unique<eng::World>(eng::WorldSettings{1.0 / 60.0});
    return out;
  };
  const auto first = play(5);
  EXPECT_EQ(play(5), first);
  // Guards the comparison above, which two empty runs would also pass.
  EXPECT_GT(first.size(), 20u);
  // Another seed must change the outcome; otherwise a fixed sequence that ignores the seed would
  // pass.
  EXPECT_NE(play(6), first);
}

}  // namespace
