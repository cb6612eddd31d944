// ShopPanel: the shop screen ("ShopPanel") that sells mushrooms and fireball charges in the packs of
// the shop sheet (record 0), for coins or a rewarded ad, and ShopItem, one entry of it. Depends on
// APanel, GameDataHandler, DesignSheets, AdService, ResourceFlyManager, engine/ui.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/hud/APanel.h"

namespace Tavro {

/// The two consumables the shop and the boosters sell.
enum class ShopItemType { Mushroom = 0, FireBall = 1 };

/// One entry of the shop: a coin purchase of the sheet's pack and, when `canTakeByAds`, the same
/// item for a rewarded ad. A purchase is checked against the coins and charged before any icon
/// flies; taps while the last purchase's icons are still starting, and taps while an ad of this
/// entry is on screen, are ignored, so a double tap charges and grants once. Main thread only.
class ShopItem : public eng::Component {
 public:
  std::string KindName() const override { return "ShopItem"; }

  /// The toast shown when the coins do not reach the price; {0} is the highlighted coin mark.
  static constexpr const char* kNotEnoughMessage = "{0} is not enough";
  static constexpr const char* kCoinHighlight = "<sprite=1>  ";
  /// Seconds of real time in which a second tap on the buy button is taken for the same tap.
  static constexpr double kRepeatGuardSeconds = 0.4;

  /// The image flying icons head for, and where they start.
  eng::Ref<eng::Image> target;
  eng::Ref<eng::GameObject> icon;
  ShopItemType itemType = ShopItemType::Mushroom;
  bool canTakeByAds = false;
  /// The ad button; hidden unless canTakeByAds.
  eng::Ref<eng::GameObject> goWatchAds;
  eng::Ref<eng::Text> textCost;
  /// The pack size label ("X {0}").
  eng::Ref<eng::Text> textQuantity;
  eng::Ref<eng::Button> buyButton;

  void Awake() override;
  void Start() override;

  /// Buys one pack for coins. Returns whether it was bought (false: not enough coins, the toast
  /// shown; or a repeated tap).
  bool BuyItem();
  /// Asks for a rewarded ad ("shop Mushroom" / "shop FireBall"); GetItem when it completes.
  void WatchAds();
  /// The ad's reward: the sheet's pack for free.
  void GetItem();
  /// The price label from the sheet.
  void UpdateUI();
  void NotifyMessage(const std::string& message, const std::string& highlight);

  /// The sheet's price and pack size of this entry's item.
  int Price() const;
  int Quantity() const;

  static std::string TypeName(ShopItemType type) { return type == ShopItemType::Mushroom ? "Mushroom" : "FireBall"; }

 private:
  void Fly(int kind, int number);

  double _lastBuy = -1e9;
  bool _adRunning = false;
};

/// The shop screen: the stock labels follow the stocks (counting up over 2 s) while it lives.
class ShopPanel : public APanel {
 public:
  std::string KindName() const override { return "ShopPanel"; }

  eng::Ref<eng::Text> _bombText;
  eng::Ref<eng::Text> _mushroomText;
  std::vector<eng::Ref<ShopItem>> shopItems;
  eng::Ref<eng::Button> closeButton;

  void Awake() override;
  /// Hides the banner, then raises openEvent.
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

  /// Count the labels up from stock - change to the stock over 2 seconds.
  void UpdateBomb(int change);
  void UpdateMushroom(int change);
};

/// Registers the shop's component kinds (part of the menu kinds).
void RegisterShopKinds();

}  // namespace Tavro
