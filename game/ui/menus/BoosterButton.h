// BoosterButton: the booster buttons of the level info panel (mushroom, fireballs) and the slide-in
// shop next to them (ItemExtensionShopPanel with its ExtensionShopItem packs, priced by the booster
// sheet). The mushroom switch is Booster::usingMushroomForThisLevel, which the player reads when the
// next level starts. Depends on APanel, ShopPanel (ShopItemType), LevelSelectorInfo, GameDataHandler,
// DesignSheets, engine/ui and engine/tween.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/menus/LevelSelectorInfo.h"
#include "game/ui/menus/ShopPanel.h"

namespace Tavro {

class ItemExtensionShopPanel;

/// One booster button. With stock it switches the mushroom booster for the next level (a booster
/// marked autoUsing, the fireballs, is always in use and never switches); without stock it opens,
/// switches or closes the slide-in shop on its type. Main thread only.
class BoosterButton : public eng::Component {
 public:
  std::string KindName() const override { return "BoosterButton"; }

  eng::Ref<ItemExtensionShopPanel> itemExtensionShopPanel;
  ShopItemType itemType = ShopItemType::Mushroom;
  eng::Ref<eng::Text> textNum;
  eng::Ref<eng::GameObject> usingFlag;
  eng::Ref<eng::GameObject> plusFlag;
  bool autoUsing = false;
  /// The stock shown.
  int count = 0;
  eng::Ref<eng::Button> button;

  void Awake() override;
  /// The in-use mark and the stock, fresh each time the info panel shows.
  void OnEnable() override;
  void OnClick();
  void UpdateUI();
  void OpenExtensionShop(ShopItemType type);

 private:
  void ShowUsingFlag();
};

/// One pack of the slide-in shop: booster-sheet row `_itemId`. A tap with too few coins does nothing
/// (the red price says so); a second tap within ShopItem::kRepeatGuardSeconds is the same tap.
class ExtensionShopItem : public eng::Component {
 public:
  std::string KindName() const override { return "ExtensionShopItem"; }

  eng::Ref<eng::Image> targetFireball;
  eng::Ref<eng::Image> targetMushroom;
  eng::Ref<eng::Text> textCost;
  eng::Ref<eng::Text> textQuantity;
  eng::Ref<eng::Image> icon;
  eng::Ref<eng::Button> button;

  ShopItemType _itemType = ShopItemType::Mushroom;
  int _itemId = -1;
  int _cost = 0;
  int _quantity = 0;

  void Awake() override;
  /// Shows booster-sheet row `id` with `iconSprite`; a missing row is logged and the pack hidden.
  void UpdateUI(ShopItemType itemType, int id, const std::string& iconSprite);
  void UpdateCostColor();
  /// Buys the pack; returns whether it was bought.
  bool OnClick();

 private:
  double _lastBuy = -1e9;
};

/// The slide-in shop of the level info panel: its object slides in beside `goMain`, which slides aside.
class ItemExtensionShopPanel : public eng::Component {
 public:
  std::string KindName() const override { return "ItemExtensionShopPanel"; }
  static constexpr float kSlideSeconds = 0.5f;

  eng::Ref<eng::GameObject> doMainOpen;
  eng::Ref<eng::GameObject> doMainClose;
  eng::Ref<eng::GameObject> doShopOpen;
  eng::Ref<eng::GameObject> doShopClose;
  eng::Ref<eng::Text> textFireball;
  eng::Ref<eng::Text> textMushroom;
  eng::Ref<eng::GameObject> goMain;
  eng::Ref<LevelSelectorInfo> levelSelectorInfo;
  std::vector<eng::Ref<ExtensionShopItem>> extensionShopItems;
  /// One icon sprite per ShopItemType.
  std::vector<std::string> sprites;
  ShopItemType DisplayType = ShopItemType::Mushroom;
  bool IsOpen = false;

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  void Open();
  void Close();
  void ForceClose();
  /// Pack i shows the i-th booster-sheet row (in id order) whose boosterType is `type`; packs past
  /// the sheet's rows of that type are hidden.
  void UpdateUI(ShopItemType type);
  /// The booster-sheet ids of `type`'s packs, in id order.
  static std::vector<int> BoosterRowsOf(ShopItemType type);
  /// After every pack tap: the cost colours and both booster buttons.
  void OnItemClick();

 private:
  void Slide(bool open, bool instant);
};

/// Refreshes every booster button of the info panel.
void UpdateBoosters(LevelSelectorInfo* info);

/// Registers the booster and slide-in shop kinds (part of the menu kinds).
void RegisterBoosterKinds();

}  // namespace Tavro
