// The game data handler: loading frames, currencies and their events and resource flows, shot
// prices, levels, skins and their analytics, the gift track, leaderboards and the save points.
#include <fstream>
#include <functional>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/store/StoredSettings.h"
#include "game/data/GameDataHandler.h"
#include "game/data/GameSaver.h"
#include "sdk/analytics/LogSendService.h"
#include "sdk/analytics/ResourceCounter.h"
#include "sdk/analytics/ZorvinLogs.h"
#include "tests/game/data/DataTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

// Drives a real GameDataHandler in a ticking world and checks it from outside: through its
// getters, the events it raises, the records in the settings store, the log lines and the
// analytics queues. Five skins and three gifts are filed before the handler is created, because
// loading fits the skin collection to the table. Tests that need stored records write them before
// the handler's first frames. A new player starts with 100 coins and no fireballs or mushrooms,
// which the expected numbers build on.
class Handler : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    Deserializer::Deserialize(MakeSheets(5, 3));
  }
  // The skin collection loads in the first frame and the gift in the second, so the default of
  // three frames returns a fully loaded handler. The world keeps the object until a test destroys
  // it.
  GameDataHandler* Make(int frames = 3) {
    auto* h = eng::GameObject::Create("GameData")->AddComponent<GameDataHandler>();
    Frames(frames);
    return h;
  }
  // Records every value raised by an event while alive.
  struct Recorder {
    explicit Recorder(eng::Event<int>& e) : event(e) {
      id = e.Add([this](int v) { values.push_back(v); });
    }
    ~Recorder() { event.Remove(id); }
    eng::Event<int>& event;
    eng::SubscriptionId id;
    std::vector<int> values;
  };
  // Flattens the counter into text keys of flow type, item type, item id and currency, such as
  // "1|Shoot|Shoot|Fireball", where 0 is a gain and 1 a spend. Entries without a sum are skipped.
  static std::map<std::string, std::int64_t> Flows() {
    std::map<std::string, std::int64_t> out;
    for (const auto& [info, sum] : Zorvin::ResourceCounter::Instance().countMap.Snapshot()) {
      if (!sum) continue;
      out[std::to_string(static_cast<int>(info.FlowType)) + "|" + info.ItemType + "|" + info.ItemId + "|" +
          info.Currency] = *sum;
    }
    return out;
  }
};

// Two skins are stored and the table has five, so three locked entries are added. Skin 0 is stored
// as locked but must still come out owned, and skin 1 keeps its two ads.
TEST_F(Handler, SkinCollectionAndGiftLoadInTheFirstFramesResizedWithSkinZeroOwned) {
  eng::StoredSettings::SetString(
      StoredKeys::kSkinCollection,
      R"({"currentSkin":1,"skins":[{"adsReached":0,"isUnlock":false},{"adsReached":2,"isUnlock":true}]})");
  eng::StoredSettings::SetString(StoredKeys::kGift, R"({"currentGift":2})");
  auto* h = eng::GameObject::Create("GameData")->AddComponent<GameDataHandler>();
  EXPECT_EQ(h->TotalSkins(), 0) << "nothing loaded at activation";
  Frames(1);
  EXPECT_EQ(h->TotalSkins(), 5) << "a stored collection from a build with fewer skins gains entries";
  EXPECT_TRUE(h->IsSkinUnlocked(0));
  EXPECT_TRUE(h->IsSkinUnlocked(1));
  EXPECT_FALSE(h->IsSkinUnlocked(4));
  EXPECT_EQ(h->GetAdsReachedAtSkin(1), 2);
  EXPECT_EQ(h->GetCurrentSkin(), 1);
  // The gift record is still unread after one frame; it arrives with the next.
  EXPECT_EQ(h->GetCurrentGift(), 0);
  Frames(1);
  EXPECT_EQ(h->GetCurrentGift(), 2);
  EXPECT_TRUE(h->IsLoaded());
}

TEST_F(Handler, AStoredCollectionLongerThanTheSkinTableKeepsEveryEntryThroughASave) {
  // Seven stored skins, two of them owned beyond the five of the table (a build with fewer skins, or
  // a table that came up short).
  eng::StoredSettings::SetString(
      StoredKeys::kSkinCollection,
      R"({"currentSkin":1,"skins":[{},{},{},{},{},{"adsReached":2,"isUnlock":true},{"isUnlock":true}]})");
  auto* h = Make();
  EXPECT_EQ(h->TotalSkins(), 5) << "the skins on offer are the table's";
  EXPECT_TRUE(h->IsSkinUnlocked(0));
  // Unlocking saves the collection, so the record read back shows whether entries 5 and 6, which
  // the table does not cover, survived the write.
  h->UnlockSkin(2);
  auto stored = ReadRecord<SkinCollection>(eng::StoredSettings::GetString(StoredKeys::kSkinCollection));
  ASSERT_EQ(stored.status, ReadStatus::Ok);
  ASSERT_EQ(stored.value.skins.size(), 7u);
  EXPECT_TRUE(stored.value.skins[2].isUnlock);
  EXPECT_TRUE(stored.value.skins[5].isUnlock);
  EXPECT_EQ(stored.value.skins[5].adsReached, 2);
  EXPECT_TRUE(stored.value.skins[6].isUnlock);
  // Destroy takes effect during the next frame, so one frame has to pass before the replacement is
  // made.
  h->gameObject()->SetActive(false);
  eng::Destroy(h->gameObject());
  Frames(1);

  // An empty table shrinks nothing either.
  Deserializer::Clear();
  h = Make();
  EXPECT_EQ(h->TotalSkins(), 0);
  // With no skins on offer, saving must still write all seven entries, including skin 2 unlocked
  // above.
  h->SaveSkinCollection();
  stored = ReadRecord<SkinCollection>(eng::StoredSettings::GetString(StoredKeys::kSkinCollection));
  ASSERT_EQ(stored.value.skins.size(), 7u);
  EXPECT_TRUE(stored.value.skins[2].isUnlock);
  EXPECT_TRUE(stored.value.skins[6].isUnlock);
  EXPECT_EQ(stored.value.currentSkin, 1);
}

// A record that cannot be read is copied word for word under a key ending in _Unreadable, and the
// handler goes on with a fresh collection.
TEST_F(Handler, UnreadableCollectionIsKeptAndNullGiftIsNoRecord) {
  auto* h = Make();
  h->gameObject()->SetActive(false);

  // The first handler has to be gone before the records are replaced, so that the second one is
  // what meets them.
  eng::Destroy(h->gameObject());
  Frames(1);
  eng::StoredSettings::SetString(StoredKeys::kSkinCollection, "{\"skins\":5}");
  eng::StoredSettings::SetString(StoredKeys::kGift, "null");
  h = Make();
  EXPECT_EQ(h->TotalSkins(), 5);
  EXPECT_EQ(h->GetCurrentGift(), 0);
  EXPECT_EQ(eng::StoredSettings::GetString("prkey_skin_collection_Unreadable"), "{\"skins\":5}");
  EXPECT_FALSE(eng::StoredSettings::HasKey("prkey_gift_Unreadable")) << "null reads as no record, silently";
}

TEST_F(Handler, CurrencyChangesRaiseSignedEventsAndRespectTheirFloors) {
  auto* h = Make();
  Recorder coins(GameDataHandler::OnCoinChanged), fire(GameDataHandler::OnFireballChanged),
      mush(GameDataHandler::OnMushroomChanged);
  h->DecreaseCoin(80, "shop");
  EXPECT_EQ(h->GetCoin(), 20);
  h->DecreaseCoin(30, "shop");
  EXPECT_EQ(h->GetCoin(), 0) << "coins never go below 0";
  h->IncreaseCoin(15, "level");
  // The coin event carries the amount asked for: the second spend raises -30 although only 20
  // coins were left.
  EXPECT_EQ(coins.values, (std::vector<int>{-80, -30, 15}));

  EXPECT_FALSE(h->IsFireBallForShooting());
  EXPECT_FALSE(h->DecreaseFireball(1, "shoot"));
  EXPECT_TRUE(fire.values.empty()) << "a refused spend raises nothing";
  h->IncreaseFireball(2, "ads");
  EXPECT_TRUE(h->DecreaseFireball(1, "shoot"));
  EXPECT_EQ(h->GetBomb(), 1);
  EXPECT_EQ(fire.values, (std::vector<int>{2, 1})) << "positive in both directions";
  // One charge is left and three are asked for: the call takes the one and still succeeds. Only an
  // empty stock is refused.
  EXPECT_TRUE(h->DecreaseFireball(3, "shoot")) << "what there is is taken";
  EXPECT_EQ(h->GetBomb(), 0) << "charges never go below 0";
  EXPECT_EQ(fire.values, (std::vector<int>{2, 1, 1})) << "the event carries what was taken";
  EXPECT_FALSE(h->DecreaseFireball(1, "shoot"));
  EXPECT_EQ(h->GetBomb(), 0);

  // Spending with none left is ignored and does not push the count to -1.
  h->DecreaseMushroom(1, "revive");
  EXPECT_EQ(h->GetMushroom(), 0);
  h->IncreaseMushroom(3, "wheel");
  h->DecreaseMushroom(1, "revive");
  EXPECT_EQ(h->GetMushroom(), 2);
  EXPECT_TRUE(h->IsMushroomAvailable());
  EXPECT_EQ(mush.values, (std::vector<int>{3})) << "a decrease raises nothing";
}

TEST_F(Handler, EveryFlowReachesTheResourceCounterWithItsTypeCurrencyAndPlacement) {
  auto* h = Make();
  h->IncreaseCoin(50, "AdsCoin");
  h->IncreaseCoin(10, "AdsCoin");
  // There are 100 + 50 + 10 = 160 coins here, yet the flow records the full 500 asked for.
  // Fireball flows differ and record only what was taken.
  h->DecreaseCoin(500, "BuySkin");
  h->IncreaseFireball(5, "Shop");
  h->DecreaseFireball(1, "Shoot");
  h->DecreaseFireball(1, "Shoot");
  h->DecreaseFireball(10, "Booster");  // 3 left: 3 taken
  h->DecreaseFireball(1, "Booster");   // none left: no flow
  h->IncreaseMushroom(2, "Gift");
  h->DecreaseMushroom(1, "Revive");
  h->DecreaseMushroom(1, "Revive");
  h->DecreaseMushroom(1, "Revive");  // none left: no flow
  const std::map<std::string, std::int64_t> expected = {
      {"0|AdsCoin|AdsCoin|Coin", 60},  {"1|BuySkin|BuySkin|Coin", 500},   {"0|Shop|Shop|Fireball", 5},
      {"1|Shoot|Shoot|Fireball", 2},   {"1|Booster|Booster|Fireball", 3}, {"0|Gift|Gift|Mushroom", 2},
      {"1|Revive|Revive|Mushroom", 2},
  };
  // Comparing the whole map also catches flows that should not exist, such as one for a refused
  // spend.
  EXPECT_EQ(Flows(), expected);
}

// The price is 15 plus 5 for each shot already paid, capped at 30. The second getter gives the
// price after one more shot, so from the third shot on both rows show where the cap is reached.
TEST_F(Handler, CoinPaidShotsCostFifteenTwentyTwentyFiveThenThirty) {
  auto* h = Make();
  const int prices[] = {15, 20, 25, 30, 30, 30};
  const int next[] = {20, 25, 30, 30, 30, 30};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(h->GetCoinForShooting(), prices[i]) << "shot " << i;
    EXPECT_EQ(h->GetCoinForNextShoot(), next[i]) << "shot " << i;
    h->IncreaseShootingCounter();
  }
  h->ResetShootingCounter();
  EXPECT_EQ(h->GetCoinForShooting(), 15);
  // 100 - 86 leaves 14, one short of the first price of 15; the coin added next makes it exactly
  // enough.
  h->DecreaseCoin(86, "x");
  EXPECT_FALSE(h->IsCoinAvailableForShooting()) << "14 coins";
  h->IncreaseCoin(1, "x");
  EXPECT_TRUE(h->IsCoinAvailableForShooting());
}

// Level indices run from 0 to 79, so 80 and -1 leave the selection at 3.
TEST_F(Handler, LevelOperationsIgnoreOutOfRangeIndices) {
  auto* h = Make();
  h->SelectLevel(3);
  h->SelectLevel(80);
  h->SelectLevel(-1);
  EXPECT_EQ(h->GetCurrentLevel(), 3);
  h->OpenCurrentLevel();
  EXPECT_EQ(h->GetHighestLevel(), 3);
  h->SetStarsAtLevel(1, 2);
  h->SetStarsAtLevel(3, 3);
  // Level 9 lies beyond the highest opened level, 3, so its stars are dropped and the total stays
  // 2 + 3 = 5.
  h->SetStarsAtLevel(9, 3);
  EXPECT_EQ(h->GetTotalStarsReached(), 5);
  // 80 levels with 3 stars each.
  EXPECT_EQ(h->GetTotalStars(), 240);
  EXPECT_EQ(h->GetStarsAtLevel(9), 0);
  h->SelectLevel(79);
  // Level 79 is the last, so moving on stays there.
  h->NextLevel();
  EXPECT_EQ(h->GetCurrentLevel(), 79);
  EXPECT_EQ(h->GetHighestLevel(), 79);
}

TEST_F(Handler, SkinSelectionTrialAndRandomPick) {
  auto* h = Make();
  Recorder skins(GameDataHandler::OnSkinChanged);
  h->SetCurrentSkin(9);
  EXPECT_EQ(h->GetCurrentSkin(), 0);
  h->SetCurrentSkin(2);
  EXPECT_EQ(skins.values, (std::vector<int>{9, 2})) << "raised also for an out-of-range id";
  // The trial skin is used while SelectedSkin and TemporarySkin agree. With 4 and 4 it is skin 4;
  // with 4 and 3 the getter falls back to the current skin, 2.
  h->SelectedSkin = 4;
  h->TemporarySkin = 4;
  EXPECT_EQ(h->GetCurrentUsingSkin(), 4);
  h->TemporarySkin = 3;
  EXPECT_EQ(h->GetCurrentUsingSkin(), 2);
  h->ResetSelectedSkin();
  EXPECT_EQ(h->SelectedSkin, -1);
  EXPECT_EQ(h->TemporarySkin, -1);
  // The pick is random, so many draws are needed to show that skin 0 and ids past the table do not
  // come up.
  for (int i = 0; i < 200; ++i) {
    const int id = h->GetRandomCollectedSkin();
    ASSERT_GE(id, 1);
    ASSERT_LE(id, 4);
  }
}

TEST_F(Handler, UnlockingASkinSavesAndSendsPropertyThenEventLog) {
  auto* h = Make();
  h->IncreaseAdsReached(3);
  h->UnlockSkin(3);
  EXPECT_TRUE(h->IsSkinUnlocked(3));
  EXPECT_FALSE(eng::StoredSettings::HasUnsavedChanges()) << "the collection is committed";
  auto stored = ReadRecord<SkinCollection>(eng::StoredSettings::GetString(StoredKeys::kSkinCollection));
  ASSERT_EQ(stored.status, ReadStatus::Ok);
  EXPECT_TRUE(stored.value.skins[3].isUnlock);
  EXPECT_EQ(stored.value.skins[3].adsReached, 1);
  EXPECT_EQ(log->Count("Skins Stored"), 1);

  // SetUp emptied the queue, so these two entries come from the unlock alone, and their order
  // matters: the property first, then the event.
  auto queued = Zorvin::LogSendService::Instance().waitingQueue.Snapshot();
  ASSERT_EQ(queued.size(), 2u);
  auto property = std::dynamic_pointer_cast<Zorvin::ZPropertyLog>(queued[0].message);
  ASSERT_TRUE(property);
  EXPECT_EQ(property->pName, "Skin");
  EXPECT_EQ(property->pValue, "Skin3");
  EXPECT_EQ(property->priority, 0);
  EXPECT_FALSE(property->currentLevel.has_value());
  auto event = std::dynamic_pointer_cast<Zorvin::ZEventLog>(queued[1].message);
  ASSERT_TRUE(event);
  EXPECT_EQ(event->eventName, "skin");
  ASSERT_TRUE(event->paramsStr.has_value());
  EXPECT_EQ(*event->paramsStr, R"({"skinName":"Skin3","skinId":3})") << "the parameters in their defined order";
  EXPECT_FALSE(event->currentLevel.has_value());
}

// The index may reach 3, one past the last gift id of 2, which marks the track as finished. The
// fourth and fifth calls change nothing and save nothing, hence three log lines.
TEST_F(Handler, GiftIndexStopsAtTheNumberOfGiftRecords) {
  auto* h = Make();
  for (int i = 0; i < 5; ++i) h->SetNextGiftIndex();
  EXPECT_EQ(h->GetCurrentGift(), 3);
  EXPECT_EQ(log->Count("Gift Stored"), 3);
  EXPECT_EQ(eng::StoredSettings::GetString(StoredKeys::kGift), R"({"currentGift":3})");
}

TEST_F(Handler, EmptyGiftTrackNeverAdvances) {
  // SetUp has already filed three gifts, so the tables are emptied before the set without gifts
  // goes in. The limit is then 0, and the index is at its end from the start.
  Deserializer::Clear();
  Deserializer::Deserialize(MakeSheets(2, 0));
  auto* h = Make();
  h->SetNextGiftIndex();
  EXPECT_EQ(h->GetCurrentGift(), 0);
  EXPECT_FALSE(eng::StoredSettings::HasKey(StoredKeys::kGift));
}

TEST_F(Handler, LeaderboardIsGeneratedOnceSortedAndStored) {
  auto* h = Make();
  // The first request for a level creates 40 to 59 entries with scores from 2000 to 4299, highest
  // first, and stores them. Equal scores may stand side by side.
  const FakeBoardData first = h->GetLevelLeaderBoard(7);
  ASSERT_GE(first.datas.size(), 40u);
  ASSERT_LE(first.datas.size(), 59u);
  for (std::size_t i = 1; i < first.datas.size(); ++i) ASSERT_GE(first.datas[i - 1].score, first.datas[i].score);
  for (const auto& d : first.datas) {
    ASSERT_GE(d.score, 2000);
    ASSERT_LT(d.score, 4300);
  }
  EXPECT_EQ(log->Count("Leader Null create new"), 1);
  EXPECT_EQ(eng::StoredSettings::GetString("prkey_level_leader_board7"), ToJsonText(first));

  // The second request must return the stored board instead of drawing new scores, so both texts
  // are identical.
  const FakeBoardData again = h->GetLevelLeaderBoard(7);
  EXPECT_EQ(ToJsonText(again), ToJsonText(first));
  EXPECT_EQ(log->Count("Return exist leader board"), 1);
  EXPECT_EQ(log->Count("Leader Null create new"), 1);

  // A stored board that cannot be read is set aside under its own key, and a new one is generated
  // in its place.
  eng::StoredSettings::SetString("prkey_level_leader_board8", "{\"datas\":7}");
  const FakeBoardData fresh = h->GetLevelLeaderBoard(8);
  EXPECT_GE(fresh.datas.size(), 40u);
  EXPECT_EQ(eng::StoredSettings::GetString("prkey_level_leader_board8_Unreadable"), "{\"datas\":7}");
}

TEST_F(Handler, ProgressIsSavedOnPauseAndOnDestruction) {
  auto* h = Make();
  h->IncreaseCoin(11, "x");
  // Coming back from a pause is not a save point; only going into one is.
  world->SendApplicationPause(false);
  EXPECT_FALSE(eng::StoredSettings::HasKey(StoredKeys::kResource)) << "changes stay in memory until a save point";
  world->SendApplicationPause(true);
  EXPECT_EQ(eng::StoredSettings::GetString(StoredKeys::kResource),
            R"({"coin":111,"fireball":0,"mushroom":0,"currentLevel":0})");
  EXPECT_EQ(log->Count("Progress Stored"), 1);
  EXPECT_FALSE(eng::StoredSettings::HasUnsavedChanges());
  h->IncreaseCoin(1, "x");
  // Destruction saves as well, but only once the next frame carries it out: 111 + 1 = 112 coins.
  eng::Destroy(h->gameObject());
  Frames(1);
  EXPECT_EQ(log->Count("Progress Stored"), 2);
  EXPECT_NE(eng::StoredSettings::GetString(StoredKeys::kResource).find("\"coin\":112"), std::string::npos);
}

TEST_F(Handler, SavePointsReportStoredOnlyWhenTheCommitSucceeded) {
  auto* h = Make();
  // The board is fetched while the store still works, so that its own log lines and saving stay
  // out of the cases below.
  const FakeBoardData board = h->GetLevelLeaderBoard(3);
  struct Case {
    const char* stored;
    const char* what;
    std::function<void()> save;
  };
  const Case cases[] = {
      {"Progress Stored", "progress", [&] { h->SaveGameProgress(); }},
      {"Skins Stored", "skin collection", [&] { h->SaveSkinCollection(); }},
      {"Gift Stored", "gift", [&] { h->SaveGift(); }},
      {"Stored Leader Board", "leaderboard of level 3", [&] { h->SaveLevelLeaderBoard(board, 3); }},
  };
  // A store whose file cannot be created keeps values in memory only: every commit fails.
  std::ofstream(dataDir + "/not-a-folder") << "x";
  // The parent of this path is a regular file, so the database cannot be created there.
  eng::StoredSettings::Open(dataDir + "/not-a-folder/settings.db");
  for (const Case& c : cases) {
    // The log is emptied for each case so that the counts belong to one save; lines and levels go
    // together because they are matched by index below.
    log->lines.clear();
    log->levels.clear();
    c.save();
    EXPECT_EQ(log->Count(c.stored), 0) << c.stored;
    ASSERT_EQ(log->Count(c.what), 1) << c.what;
    for (std::size_t i = 0; i < log->lines.size(); ++i)
      if (log->lines[i].find(c.what) != std::string::npos) EXPECT_EQ(log->levels[i], eng::LogLevel::Error) << c.what;
  }
  // With a working store, the same four saves must report success, which shows that the missing
  // lines above came from the failed commits.
  eng::StoredSettings::Open(dataDir + "/settings.db");
  for (const Case& c : cases) {
    log->lines.clear();
    c.save();
    EXPECT_EQ(log->Count(c.stored), 1) << c.stored;
  }
}

}  // namespace
}  // namespace Testing
