// The info panel's booster buttons and slide-in shop: the mushroom switch, the always-on fireballs,
// the slide-in shop opened, switched and closed by the buttons, packs from the booster sheet, and the
// switch reaching the next level.
#include <set>

#include "engine/core/Transform.h"
#include "engine/ui/UISystem.h"
#include "game/ui/GameInit.h"
#include "game/ui/hud/Booster.h"
#include "game/ui/menus/BoosterButton.h"
#include "tests/game/ui/menus/MenusTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

class Boosters : public MenuTest {
 protected:
  void TearDown() override {
    Booster::usingMushroomForThisLevel = false;
    MenuTest::TearDown();
  }
  LevelSelectorInfo* OpenInfo() {
    LoadScene("Menu");
    auto* info = dynamic_cast<LevelSelectorInfo*>(PanelManager::Instance()->OpenPanel("LevelSelectorInfoPanel"));
    Frames(2);
    return info;
  }
  BoosterButton* Button(LevelSelectorInfo* info, ShopItemType type) {
    for (BoosterButton* b : info->gameObject()->GetComponentsInChildren<BoosterButton>(true))
      if (b->itemType == type) return b;
    return nullptr;
  }
  ItemExtensionShopPanel* Shop(LevelSelectorInfo* info) {
    auto all = info->gameObject()->GetComponentsInChildren<ItemExtensionShopPanel>(true);
    return all.empty() ? nullptr : all.front();
  }
  void SetStocks(int mushrooms, int fireballs) {
    data->DecreaseMushroom(data->GetMushroom(), "test");
    data->IncreaseMushroom(mushrooms, "test");
    data->DecreaseFireball(data->GetBomb(), "test");
    data->IncreaseFireball(fireballs, "test");
  }
  void SetCoins(int coins) {
    data->DecreaseCoin(data->GetCoin(), "test");
    data->IncreaseCoin(coins, "test");
  }
  static bool Shown(const eng::Ref<eng::GameObject>& go) { return go && go->activeSelf(); }
};

TEST_F(Boosters, TheMushroomSwitchesWithStockTheFireballsAreAlwaysOn) {
  SetStocks(2, 4);
  LevelSelectorInfo* info = OpenInfo();
  ASSERT_NE(info, nullptr);
  BoosterButton* mushroom = Button(info, ShopItemType::Mushroom);
  BoosterButton* fireball = Button(info, ShopItemType::FireBall);
  ASSERT_TRUE(mushroom && fireball);
  EXPECT_EQ(mushroom->textNum->PlainText(), "2");
  EXPECT_FALSE(Shown(mushroom->plusFlag));
  EXPECT_FALSE(Shown(mushroom->usingFlag));
  EXPECT_TRUE(Shown(fireball->usingFlag));
  mushroom->OnClick();
  EXPECT_TRUE(Booster::usingMushroomForThisLevel);
  EXPECT_TRUE(Shown(mushroom->usingFlag));
  fireball->OnClick();  // always in use: never switches anything
  EXPECT_TRUE(Booster::usingMushroomForThisLevel);
  EXPECT_TRUE(Shown(fireball->usingFlag));
  mushroom->OnClick();
  EXPECT_FALSE(Booster::usingMushroomForThisLevel);
  EXPECT_FALSE(Shown(mushroom->usingFlag));
  EXPECT_FALSE(Shop(info)->IsOpen);
}

TEST_F(Boosters, EmptyBoostersOpenSwitchAndCloseTheSlideInShop) {
  SetStocks(0, 0);
  LevelSelectorInfo* info = OpenInfo();
  BoosterButton* mushroom = Button(info, ShopItemType::Mushroom);
  BoosterButton* fireball = Button(info, ShopItemType::FireBall);
  ItemExtensionShopPanel* shop = Shop(info);
  ASSERT_TRUE(mushroom && fireball && shop);
  EXPECT_TRUE(Shown(mushroom->plusFlag));
  EXPECT_EQ(mushroom->textNum->color.r, 1.0f);
  EXPECT_EQ(mushroom->textNum->color.g, 0.0f);

  mushroom->OnClick();
  EXPECT_FALSE(Booster::usingMushroomForThisLevel);  // nothing to switch on
  EXPECT_TRUE(shop->IsOpen);
  EXPECT_EQ(shop->DisplayType, ShopItemType::Mushroom);
  Frames(35);  // the 0.5 s slide
  EXPECT_NEAR(shop->transform()->position().x, shop->doShopOpen->transform()->position().x, 0.5f);
  EXPECT_NEAR(shop->goMain->transform()->position().x, shop->doMainOpen->transform()->position().x, 0.5f);

  fireball->OnClick();  // the other type: the packs switch, the shop stays open
  EXPECT_TRUE(shop->IsOpen);
  EXPECT_EQ(shop->DisplayType, ShopItemType::FireBall);
  fireball->OnClick();  // the same type again: closes
  EXPECT_FALSE(shop->IsOpen);
  Frames(35);
  EXPECT_NEAR(shop->goMain->transform()->position().x, shop->doMainClose->transform()->position().x, 0.5f);

  mushroom->OnClick();
  EXPECT_TRUE(shop->IsOpen);
  info->Close();  // hiding the panel puts both back at once
  EXPECT_FALSE(shop->IsOpen);
  EXPECT_NEAR(shop->goMain->transform()->position().x, shop->doMainClose->transform()->position().x, 0.5f);
}

TEST_F(Boosters, PacksComeFromTheBoosterSheetAndAreChargedOnce) {
  SetStocks(0, 0);
  LevelSelectorInfo* info = OpenInfo();
  ItemExtensionShopPanel* shop = Shop(info);
  for (ShopItemType type : {ShopItemType::Mushroom, ShopItemType::FireBall}) {
    SCOPED_TRACE(ShopItem::TypeName(type));
    shop->UpdateUI(type);
    const std::vector<int> rows = ItemExtensionShopPanel::BoosterRowsOf(type);
    ASSERT_EQ(rows.size(), shop->extensionShopItems.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const BoosterSheet& row = BoosterSheet::Get(rows[i]);
      EXPECT_EQ(row.boosterType, static_cast<int>(type)) << row.boosterName;
      ExtensionShopItem* pack = shop->extensionShopItems[i].get();
      EXPECT_EQ(pack->_itemId, rows[i]);
      EXPECT_EQ(pack->textCost->PlainText(), std::to_string(row.price));
      EXPECT_EQ(pack->textQuantity->PlainText(), "X " + std::to_string(row.quantity));
    }
    // Too few coins: the red price, and a tap does nothing.
    ExtensionShopItem* pack = shop->extensionShopItems.back().get();
    SetCoins(pack->_cost - 1);
    pack->UpdateCostColor();
    EXPECT_EQ(pack->textCost->color.g, 0.0f);
    const int before = type == ShopItemType::Mushroom ? data->GetMushroom() : data->GetBomb();
    EXPECT_FALSE(pack->OnClick());
    EXPECT_EQ(data->GetCoin(), pack->_cost - 1);
    // Exactly the price, tapped twice at once: bought once, nothing left.
    SetCoins(pack->_cost);
    pack->button->onClick.Invoke();
    pack->button->onClick.Invoke();
    EXPECT_EQ(data->GetCoin(), 0);
    const int after = type == ShopItemType::Mushroom ? data->GetMushroom() : data->GetBomb();
    EXPECT_EQ(after, before + pack->_quantity);
    // The tap refreshed the booster button: stock shown, no buy-more mark.
    BoosterButton* booster = Button(info, type);
    EXPECT_EQ(booster->textNum->PlainText(), std::to_string(after));
    EXPECT_FALSE(Shown(booster->plusFlag));
    Frames(30);  // the next type's packs are the same buttons: a later tap, not a repeated one
  }
}

class BoosterFlow : public Boosters {
 protected:
  void SetUp() override {
    Boosters::SetUp();
    RegisterWholeGame();
    GameInit::ResetForTests();
  }
  void TearDown() override {
    GameInit::ResetForTests();
    Boosters::TearDown();
  }
  bool Reach(const std::string& name, int limit = 240) {
    for (int i = 0; i < limit && ActiveScene() != name; ++i) world->Tick();
    return ActiveScene() == name;
  }
};

TEST_F(BoosterFlow, TheMushroomSwitchReachesTheNextLevel) {
  SetStocks(2, 0);
  LevelSelectorInfo* info = OpenInfo();
  info->UpdateUI(0, 0);
  Button(info, ShopItemType::Mushroom)->OnClick();
  ASSERT_TRUE(Booster::usingMushroomForThisLevel);
  info->Play();
  ASSERT_TRUE(Reach("Level0", 60)) << ActiveScene();
  Frames(90);  // the player drops the booster's mushroom a second after the start
  EXPECT_NE(eng::GameObject::Find("BoosterMushRoom"), nullptr);
  EXPECT_EQ(data->GetMushroom(), 1);
  // Still switched on at the next menu visit, while there is stock.
  LevelSelectorInfo* again = OpenInfo();
  EXPECT_TRUE(Shown(Button(again, ShopItemType::Mushroom)->usingFlag));
  EXPECT_EQ(Button(again, ShopItemType::Mushroom)->textNum->PlainText(), "1");
}

}  // namespace
}  // namespace Testing
