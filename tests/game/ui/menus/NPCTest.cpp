// The friendly figure's gift: every outcome of its ad gives the game its time back, the reward comes
// once, the weighted draw, and the bubble and marker as the player comes and goes.
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/ui/menus/NPC.h"
#include "tests/game/ui/menus/MenusTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

// An ad whose outcome the test picks: shown and held, or ended at once with or without a reward.
class ScriptedAds : public InstantAds {
 public:
  enum class Outcome { Granted, Failed, NotReady, Vanished, Held };
  Outcome outcome = Outcome::Granted;
  std::function<void()> complete, fail;
  bool showing = false;
  bool IsRewardedVideoAvailable() const override { return outcome != Outcome::NotReady; }
  bool IsShowingAd() const override { return showing; }
  void ShowRewardedAds(const std::string& where, std::function<void()> done, std::function<void()> failed) override {
    ++shown;
    lastPlacement = where;
    complete = done;
    fail = failed;
    if (outcome == Outcome::Granted) done();
    if (outcome == Outcome::Failed) failed();  // closed early or failed to play
    if (outcome == Outcome::Held) showing = true;
  }
};

class NpcGift : public MenuTest {
 protected:
  NPC* MakeNpc() {
    auto* go = eng::GameObject::Create("Npc");
    marker = eng::GameObject::Create("Marker");
    bubble = eng::GameObject::Create("Bubble");
    marker->transform()->SetParent(go->transform());
    bubble->transform()->SetParent(go->transform());
    bubble->SetActive(false);
    auto* npc = go->AddComponent<NPC>();
    npc->_goMarker = marker;
    npc->_adsCanvas = bubble;
    Frames(1);
    return npc;
  }
  eng::GameObject* marker = nullptr;
  eng::GameObject* bubble = nullptr;
};

TEST_F(NpcGift, EveryOutcomeOfTheAdGivesTheGameItsTimeBack) {
  using O = ScriptedAds::Outcome;
  struct Case {
    O outcome;
    const char* name;
    bool awarded;
  };
  for (const Case c : {Case{O::Granted, "granted", true}, Case{O::Failed, "failed or closed early", false},
                       Case{O::NotReady, "not ready", false}, Case{O::Vanished, "gone since the check", false}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    ScriptedAds ads;
    ads.outcome = c.outcome;
    AdService::SetCurrent(&ads);
    NPC* npc = MakeNpc();
    npc->WatchAds();
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_EQ(npc->_isAwarded, c.awarded);
    EXPECT_EQ(ads.shown, c.outcome == O::NotReady ? 0 : 1);
    if (!c.awarded) {
      // Nothing stuck: the next tap asks for an ad again.
      ads.outcome = O::Granted;
      npc->WatchAds();
      EXPECT_TRUE(npc->_isAwarded);
      EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    }
  }
}

TEST_F(NpcGift, TheGameStandsStillWhileTheVideoPlaysAndOneRewardComesOfIt) {
  ScriptedAds ads;
  ads.outcome = ScriptedAds::Outcome::Held;
  AdService::SetCurrent(&ads);
  NPC* npc = MakeNpc();
  npc->WatchAds();
  npc->WatchAds();  // a double tap
  EXPECT_EQ(ads.shown, 1);
  EXPECT_EQ(eng::Time::timeScale(), 0.0f);
  const int coins = data->GetCoin();
  ads.showing = false;
  ads.complete();
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  const int afterFirst = data->GetCoin();
  EXPECT_TRUE(afterFirst == coins || afterFirst == coins + NPC::kCoinReward);
  ads.complete();
  ads.fail();
  EXPECT_EQ(data->GetCoin(), afterFirst);
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  // After the reward neither the bubble nor the marker comes back.
  npc->Activate(false);
  npc->Activate(true);
  EXPECT_FALSE(marker->activeSelf());
  EXPECT_FALSE(bubble->activeSelf());
}

TEST_F(NpcGift, TheBubbleIsOfferedOnlyWhileAnAdIsReadyAndTheMarkerWhileThePlayerIsAway) {
  ScriptedAds ads;
  AdService::SetCurrent(&ads);
  NPC* npc = MakeNpc();
  npc->Activate(true);
  EXPECT_TRUE(bubble->activeSelf());
  EXPECT_FALSE(marker->activeSelf());
  npc->Activate(false);
  EXPECT_TRUE(marker->activeSelf());
  Frames(20);  // the bubble shrinks away over 0.2 s
  EXPECT_FALSE(bubble->activeSelf());
  ads.outcome = ScriptedAds::Outcome::NotReady;
  npc->Activate(true);
  Frames(20);
  EXPECT_FALSE(bubble->activeSelf());
}

TEST_F(NpcGift, TheWeightedDrawUsesRunningSumBands) {
  const std::vector<int> ratio{65, 25, 10};
  const std::pair<int, int> bands[] = {{0, 0}, {64, 0}, {65, 1}, {89, 1}, {90, 2}, {99, 2}, {100, 0}};
  for (auto [x, expected] : bands) EXPECT_EQ(NPC::PickInRatio(ratio, x), expected) << "draw " << x;
  EXPECT_EQ(NPC::RandomInRatio({7}), 0);
  EXPECT_EQ(NPC::RandomInRatio({}), 0);
  eng::Random::InitState(5);
  int counts[3] = {0, 0, 0};
  const int draws = 101000;
  for (int i = 0; i < draws; ++i) ++counts[NPC::RandomInRatio(ratio)];
  EXPECT_NEAR(counts[0], draws * 66 / 101, draws / 100);
  EXPECT_NEAR(counts[1], draws * 25 / 101, draws / 100);
  EXPECT_NEAR(counts[2], draws * 10 / 101, draws / 100);
}

}  // namespace
}  // namespace Testing
