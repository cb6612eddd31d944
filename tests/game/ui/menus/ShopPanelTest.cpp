// The shop screen: prices and packs from the shop sheet, the not-enough-coins toast, a coin total that
// never goes below zero, double taps charged once, the ad route, and the stock labels.
#include "engine/core/Transform.h"
#include "game/ui/menus/ShopPanel.h"
#include "tests/game/ui/menus/MenusTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

// Tests open the real shop panel in the menu scene, then buy through its entries and compare the
// coins and stock in the player data with the shop sheet. SetCoins comes before a purchase so that
// the outcome depends on a known total.
class Shop : public MenuTest {
 protected:
  ShopPanel* OpenShop() {
    LoadScene("Menu");
    auto* shop = dynamic_cast<ShopPanel*>(PanelManager::Instance()->OpenPanel("ShopPanel"));
    Frames(2);
    return shop;
  }
  // Empty slots in the list are skipped, and a type with no entry gives nullptr.
  ShopItem* Entry(ShopPanel* shop, ShopItemType type) {
    for (auto& item : shop->shopItems)
      if (item && item->itemType == type) return item.get();
    return nullptr;
  }
  void SetCoins(int coins) {
    // The whole balance is taken away first, so the total ends at exactly the given number
    // whatever was earned or spent before.
    data->DecreaseCoin(data->GetCoin(), "test");
    data->IncreaseCoin(coins, "test");
  }
  // Anything that is not Mushroom counts as bombs, so FireBall packs are measured with GetBomb. A
  // third item type would need its own branch here.
  int Stock(ShopItemType type) const { return type == ShopItemType::Mushroom ? data->GetMushroom() : data->GetBomb(); }
  static const ShopSheet& Sheet() { return ShopSheet::Get(0); }
};

struct PackCase {
  ShopItemType type;
  int price;
  int quantity;
};

// Ties each item type to its own sheet columns: Mushroom to the power-up price and quantity,
// FireBall to the fireball ones. Tests loop over this list so that both entries meet the same
// checks.
std::vector<PackCase> SheetPacks() {
  return {{ShopItemType::Mushroom, ShopSheet::Get(0).powerUpCoinPrice, ShopSheet::Get(0).powerUpQuantity},
          {ShopItemType::FireBall, ShopSheet::Get(0).fireballCoinPrice, ShopSheet::Get(0).fireballQuantity}};
}

TEST_F(Shop, EntriesShowTheSheetPricesAndSellTheSheetPacks) {
  ShopPanel* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  ASSERT_EQ(shop->shopItems.size(), 2u);
  for (const PackCase& c : SheetPacks()) {
    SCOPED_TRACE(ShopItem::TypeName(c.type));
    ShopItem* entry = Entry(shop, c.type);
    ASSERT_NE(entry, nullptr);
    EXPECT_GT(c.price, 0);
    EXPECT_EQ(entry->textCost->PlainText(), std::to_string(c.price));
    EXPECT_EQ(entry->textQuantity->PlainText(), "X " + std::to_string(c.quantity));
    // Exactly the price: the purchase goes through and leaves nothing.
    SetCoins(c.price);
    const int before = Stock(c.type);
    EXPECT_TRUE(entry->BuyItem());
    EXPECT_EQ(data->GetCoin(), 0);
    EXPECT_EQ(Stock(c.type), before + c.quantity);
  }
}

TEST_F(Shop, TooFewCoinsShowsTheToastAndSpendsNothing) {
  ShopPanel* shop = OpenShop();
  for (const PackCase& c : SheetPacks()) {
    SCOPED_TRACE(ShopItem::TypeName(c.type));
    ShopItem* entry = Entry(shop, c.type);
    // One coin short is the closest refusal. Together with the exact-price purchase in the test
    // above it fixes the limit: a price of p is refused at p - 1 and accepted at p.
    SetCoins(c.price - 1);
    const int before = Stock(c.type);
    EXPECT_FALSE(entry->BuyItem());
    EXPECT_EQ(data->GetCoin(), c.price - 1);
    EXPECT_EQ(Stock(c.type), before);
    EXPECT_TRUE(PanelManager::Instance()->IsPanelActive("NPCReward"));
  }
}

TEST_F(Shop, ADoubleTapChargesAndGrantsOnceAndCoinsNeverGoNegative) {
  ShopPanel* shop = OpenShop();
  ShopItem* entry = Entry(shop, ShopItemType::FireBall);
  const int price = Sheet().fireballCoinPrice;
  SetCoins(price * 3);
  const int before = data->GetBomb();
  EXPECT_TRUE(entry->BuyItem());
  EXPECT_FALSE(entry->BuyItem());  // the same finger, a frame later at most
  // The tap through the button's own event has to meet the same guard as a direct call, since both
  // can come from one touch.
  entry->buyButton->onClick.Invoke();
  EXPECT_EQ(data->GetCoin(), price * 2);
  EXPECT_EQ(data->GetBomb(), before + Sheet().fireballQuantity);
  // The guard runs out with time, and 40 frames are about two thirds of a second.
  Frames(40);  // a deliberate second purchase later on goes through
  EXPECT_TRUE(entry->BuyItem());
  EXPECT_EQ(data->GetCoin(), price);
  // Taps spread out until the coins run dry never take the total below zero.
  for (int i = 0; i < 5; ++i) {
    // One price is left at this point, so the first of the five calls buys and the other four are
    // refused. With the first two purchases that makes three packs for three prices. The 40 frames
    // after each call let the double-tap guard run out, so it is the empty purse that refuses.
    entry->BuyItem();
    Frames(40);
  }
  EXPECT_EQ(data->GetCoin(), 0);
  EXPECT_EQ(data->GetBomb(), before + 3 * Sheet().fireballQuantity);
}

TEST_F(Shop, TheAdRouteGrantsThePackForFreeAndNothingWithoutAVideo) {
  InstantAds ads;
  // The service has to be in place before the shop opens, because opening the shop is what hides
  // the banner counted below.
  AdService::SetCurrent(&ads);
  ShopPanel* shop = OpenShop();
  EXPECT_GE(ads.bannersHidden, 1);
  for (const PackCase& c : SheetPacks()) {
    SCOPED_TRACE(ShopItem::TypeName(c.type));
    ShopItem* entry = Entry(shop, c.type);
    EXPECT_TRUE(entry->goWatchAds->activeSelf());
    const int coins = data->GetCoin();
    const int before = Stock(c.type);
    // The first call has a video to play and adds one pack. The second has none, so the stock
    // stays at one pack more than before, and the coins are the same after both.
    ads.fill = true;
    entry->WatchAds();
    EXPECT_EQ(ads.lastPlacement, "shop " + ShopItem::TypeName(c.type));
    EXPECT_EQ(Stock(c.type), before + c.quantity);
    ads.fill = false;
    entry->WatchAds();
    EXPECT_EQ(Stock(c.type), before + c.quantity);
    EXPECT_EQ(data->GetCoin(), coins);
  }
}

TEST_F(Shop, StockLabelsCountUpToTheNewStock) {
  ShopPanel* shop = OpenShop();
  EXPECT_EQ(shop->_mushroomText->PlainText(), std::to_string(data->GetMushroom()));
  SetCoins(Sheet().powerUpCoinPrice);
  Entry(shop, ShopItemType::Mushroom)->BuyItem();
  // The labels run towards the new stock instead of jumping, so they are compared only after 150
  // frames, which is 2.5 s and longer than the count-up.
  Frames(150);  // 2 s of count-up
  EXPECT_EQ(shop->_mushroomText->PlainText(), std::to_string(data->GetMushroom()));
  EXPECT_EQ(shop->_bombText->PlainText(), std::to_string(data->GetBomb()));
}

}  // namespace
}  // namespace Testing
