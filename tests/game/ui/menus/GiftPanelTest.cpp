// The gift track: what the panel shows for a position on the track, each gift granted from the sheet
// and stored before its icons fly, the stop at the end, one gift per ad whatever the taps, and a row
// with an item type that grants nothing.
#include "engine/store/StoredSettings.h"
#include "game/data/GameSaver.h"
#include "game/ui/menus/GiftPanel.h"
#include "tests/game/ui/menus/MenusTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

// A video that stays on screen until the test ends it; its callback may be run more than once.
class HeldAds : public InstantAds {
 public:
  // Kept after it has run, so a test can call it again to play a provider that reports one video
  // twice.
  std::function<void()> complete;
  // Raised by ShowRewardedAds and lowered only by the test, so IsShowingAd stays true across
  // further taps.
  bool showing = false;
  void ShowRewardedAds(const std::string& where, std::function<void()> onCompleted, std::function<void()>) override {
    ++shown;
    lastPlacement = where;
    complete = std::move(onCompleted);
    showing = true;
  }
  bool IsShowingAd() const override { return showing; }
};

class Gifts : public MenuTest {
 protected:
  // Advances the stored position before the scene loads, so the panel opens already at `taken`.
  // Returns null when the opened panel is missing or of another type, which callers assert on.
  GiftPanel* Open(int taken = 0) {
    for (int i = 0; i < taken; ++i) data->SetNextGiftIndex();
    LoadScene("Menu", 4);
    auto* panel = dynamic_cast<GiftPanel*>(PanelManager::Instance()->OpenPanel("GiftPanel"));
    Frames(2);
    return panel;
  }
  static bool Shown(eng::GameObject* go) { return go && go->activeSelf(); }
};

TEST_F(Gifts, ThePanelShowsThePositionOnTheTrack) {
  struct Case {
    int taken;
    bool adButton;
    bool endNote;
  };
  // With 3 taken, slots 0 to 2 are claimed and slot 3 is highlighted. With 7 taken all are claimed
  // and no slot matches the highlight, so the end note replaces the ad button.
  for (const Case c : {Case{0, true, false}, Case{3, true, false}, Case{7, false, true}}) {
    SCOPED_TRACE("taken " + std::to_string(c.taken));
    // Each case needs a fresh store, because Open steps on from the stored position: without the
    // reset the last case would begin at 3 instead of 0. The calls stay paired with the ones gtest
    // makes around the test.
    TearDown();
    SetUp();
    GiftPanel* panel = Open(c.taken);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->slots.size(), 7u);
    for (int i = 0; i < 7; ++i) {
      GiftSlot* slot = panel->slots[static_cast<std::size_t>(i)].get();
      EXPECT_TRUE(Shown(slot->gameObject()));
      EXPECT_EQ(Shown(slot->claimedGo.get()), i < c.taken) << "slot " << i;
      EXPECT_EQ(Shown(slot->highlightGo.get()), i == c.taken) << "slot " << i;
      EXPECT_EQ(slot->quantityText->text, std::to_string(GiftSheet::Get(i).quantity));
    }
    EXPECT_EQ(Shown(panel->adsButton->gameObject()), c.adButton);
    EXPECT_EQ(Shown(panel->noteEnd.get()), c.endNote);
  }
}

TEST_F(Gifts, EachAdGrantsTheNextRowAndTheTrackStopsAtItsEnd) {
  InstantAds ads;
  AdService::SetCurrent(&ads);
  GiftPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  // Running totals start from what the store holds, so the checks don't depend on the starting
  // stock.
  int coins = data->GetCoin(), fireballs = data->GetBomb(), mushrooms = data->GetMushroom();
  for (int i = 0; i < 7; ++i) {
    const GiftSheet& row = GiftSheet::Get(i);
    // InstantAds completes inside this call, so the grant can be checked straight after it without
    // running a frame.
    panel->WatchAds();
    EXPECT_EQ(ads.lastPlacement, "WatchAds");
    // Item type 3 pays coins, 1 fireballs (the store's bombs) and 0 mushrooms; a row raises one
    // total and must leave the others alone.
    coins += row.itemType == 3 ? row.quantity : 0;
    fireballs += row.itemType == 1 ? row.quantity : 0;
    mushrooms += row.itemType == 0 ? row.quantity : 0;
    EXPECT_EQ(data->GetCoin(), coins) << "gift " << i;
    EXPECT_EQ(data->GetBomb(), fireballs) << "gift " << i;
    EXPECT_EQ(data->GetMushroom(), mushrooms) << "gift " << i;
    EXPECT_EQ(data->GetCurrentGift(), i + 1);
    EXPECT_FALSE(eng::StoredSettings::HasUnsavedChanges()) << "stored before the icons fly";
  }
  EXPECT_FALSE(Shown(panel->adsButton->gameObject()));
  EXPECT_TRUE(Shown(panel->noteEnd.get()));
  panel->OnSuccess();  // a late completion past the end
  EXPECT_EQ(data->GetCurrentGift(), 7);
  EXPECT_EQ(data->GetCoin(), coins);
  EXPECT_EQ(eng::StoredSettings::GetString(StoredKeys::kGift), "{\"currentGift\":7}");
  // Read before any frame runs, so the coin label must already hold the final sum, unlike the two
  // stock labels below.
  EXPECT_EQ(panel->textCoin->text, std::to_string(coins));
  Frames(130);  // the stock labels have counted up
  EXPECT_EQ(panel->textFireball->text, std::to_string(fireballs));
  EXPECT_EQ(panel->textMushroom->text, std::to_string(mushrooms));
}

TEST_F(Gifts, DoubleTapsAndARepeatedCompletionGrantOneGift) {
  HeldAds ads;
  AdService::SetCurrent(&ads);
  GiftPanel* panel = Open();
  const int coins = data->GetCoin();
  panel->WatchAds();
  panel->WatchAds();  // the video is on screen
  EXPECT_EQ(ads.shown, 1);
  // The video is off screen before its callback runs, so the second completion can't be turned
  // away merely because an ad is showing.
  ads.showing = false;
  ads.complete();
  ads.complete();
  EXPECT_EQ(data->GetCurrentGift(), 1);
  // Holds only while row 0 of the sheet is a coin gift.
  EXPECT_EQ(data->GetCoin(), coins + GiftSheet::Get(0).quantity);
}

TEST_F(Gifts, ARowWithAnUnknownItemTypeShowsANeutralPictureAndGrantsNothing) {
  // The edited sheets must be in place before Open, since the slots take their icons from them.
  Deserializer::Clear();
  SerializableSet set = SerializableSet::Load("Sheets/DesignSheets");
  // 7 is none of the types that pay out (0, 1 and 3).
  set.Gift[0].itemType = 7;
  set.Gift[1].quantity = 55;  // coins
  set.Gift[1].itemType = 3;
  Deserializer::Deserialize(set);
  InstantAds ads;
  AdService::SetCurrent(&ads);
  GiftPanel* panel = Open();
  EXPECT_EQ(panel->slots[0]->itemIcon->sprite, "ui/icon_gift");
  EXPECT_EQ(panel->slots[1]->itemIcon->sprite, "ui/icon_coin");
  const int coins = data->GetCoin(), fireballs = data->GetBomb(), mushrooms = data->GetMushroom();
  panel->WatchAds();
  EXPECT_EQ(data->GetCurrentGift(), 1) << "the track moves on";
  EXPECT_EQ(data->GetCoin(), coins);
  EXPECT_EQ(data->GetBomb(), fireballs);
  EXPECT_EQ(data->GetMushroom(), mushrooms);
  panel->WatchAds();
  // Only row 1's 55 coins arrive, which shows that the row before it used up its own ad and
  // position.
  EXPECT_EQ(data->GetCoin(), coins + 55);
}

TEST_F(Gifts, WithoutAnAdNothingIsGranted) {
  GiftPanel* panel = Open();  // no ads manager: nothing is ready
  const int coins = data->GetCoin();
  panel->WatchAds();
  EXPECT_EQ(data->GetCurrentGift(), 0);
  EXPECT_EQ(data->GetCoin(), coins);
  // The highlight stays on the first slot, so the same gift is still next.
  EXPECT_TRUE(Shown(panel->slots[0]->highlightGo.get()));
}

}  // namespace
}  // namespace Testing
