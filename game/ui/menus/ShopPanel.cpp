// The shop screen and its entries, and the info panel's booster buttons and slide-in shop (one
// translation unit: both sell the same two items).
#include "game/ui/menus/ShopPanel.h"
#include "game/ui/menus/BoosterButton.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/res/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "game/data/DesignSheets.h"
#include "game/data/GameDataHandler.h"
#include "game/ui/TweenExtension.h"
#include "game/ui/feedback/AudioWrapper.h"
#include "game/ui/feedback/ResourceFlyManager.h"
#include "game/ui/hud/AdService.h"
#include "game/ui/hud/Booster.h"
#include "game/ui/hud/NPCRewardUI.h"

namespace Tavro {

namespace {
// Record 0 of the shop sheet holds the prices and quantities of both items. The lookup is repeated
// on each call, and a missing record is logged each time; callers must handle null.
const ShopSheet* ShopRecord() {
  const ShopSheet* row = ShopSheet::Find(0);
  if (!row) eng::Debug::LogError("ShopPanel: the design sheets have no shop record 0; nothing is on sale");
  return row;
}

// The stock passed in is taken as the value after the change, so the start is worked back from it:
// stock 8 after a change of 3 counts from 5 to 8. The clamp keeps the start from going below zero,
// as with stock 2 and change 5.
void CountUpShopLabel(eng::Text* label, int stock, int change) {
  if (!label) return;
  TweenExtension::DOTextInt(label, std::max(0, stock - change), stock, 2.0f, std::string());
}
}  // namespace

// ---- ShopItem ----

void ShopItem::Awake() {
  if (buyButton) buyButton->onClick.Add(this, [this] { BuyItem(); });
  if (goWatchAds)
    if (auto* button = goWatchAds->GetComponent<eng::Button>()) button->onClick.Add(this, [this] { WatchAds(); });
}

void ShopItem::Start() {
  if (goWatchAds) goWatchAds->SetActive(canTakeByAds);
  UpdateUI();
}

// Gives 0 when the record is missing, which is fit only for display; BuyItem checks the record
// itself before it charges, so a missing record cannot turn into a free sale.
int ShopItem::Price() const {
  const ShopSheet* row = ShopRecord();
  if (!row) return 0;
  return itemType == ShopItemType::Mushroom ? row->powerUpCoinPrice : row->fireballCoinPrice;
}

int ShopItem::Quantity() const {
  const ShopSheet* row = ShopRecord();
  if (!row) return 0;
  return itemType == ShopItemType::Mushroom ? row->powerUpQuantity : row->fireballQuantity;
}

void ShopItem::UpdateUI() {
  if (textCost) textCost->SetText(std::to_string(Price()));
  if (textQuantity) textQuantity->SetText("X " + std::to_string(Quantity()));
}

void ShopItem::NotifyMessage(const std::string& message, const std::string& highlight) {
  // The qualified name reaches the free function; unqualified, this method would call itself
  // without end.
  Tavro::NotifyMessage(message, highlight);
}

bool ShopItem::BuyItem() {
  GameDataHandler* data = GameDataHandler::Instance();
  const ShopSheet* row = ShopRecord();
  if (!data || !row) return false;
  const double now = eng::Time::realtimeSinceStartup();
  // Checked before the coins. With price 100 and 150 coins, the first delivery buys and leaves 50;
  // the second would otherwise show the not-enough message for a purchase that worked.
  if (now - _lastBuy < kRepeatGuardSeconds) return false;  // the same tap, delivered twice
  const int price = Price();
  if (data->GetCoin() < price) {
    NotifyMessage(kNotEnoughMessage, kCoinHighlight);
    return false;
  }
  // Set only for an accepted purchase, so a refused tap does not hold up the next one.
  _lastBuy = now;
  if (auto* audio = AudioWrapper::TryInstance()) audio->PlaySFX(SFX::Tap);
  // Charged and granted (and stored by the handler) before any icon flies.
  if (itemType == ShopItemType::Mushroom) {
    data->DecreaseCoin(price, "Shop Mushroom");
    data->IncreaseMushroom(row->powerUpQuantity, "Shop Mushroom");
    Fly(ResourceFlyManager::kMushroom, 3);
  } else {
    data->DecreaseCoin(price, "FireBall");
    data->IncreaseFireball(row->fireballQuantity, "FireBall");
    Fly(ResourceFlyManager::kFireball, 5);
  }
  return true;
}

// Grants the item for a rewarded ad. _adRunning lets one request run at a time, so further taps
// during it are ignored.
void ShopItem::WatchAds() {
  if (_adRunning) return;
  _adRunning = true;
  // A checked reference instead of a bare this: the reward can arrive later, when the shop entry
  // may be gone, and the callback then does nothing.
  eng::Ref<ShopItem> self(this);
  AdService::Current().ShowRewardedAds("shop " + TypeName(itemType),
                                       [self] {
                                         if (!self) return;
                                         self->_adRunning = false;
                                         self->GetItem();
                                       },
                                       {});
  // A request that showed nothing (no video ready) or has closed already frees the button.
  if (!AdService::Current().IsShowingAd()) _adRunning = false;
}

// The ad's grant: the same quantity as a purchase, with no coin charge and no repeat guard.
void ShopItem::GetItem() {
  GameDataHandler* data = GameDataHandler::Instance();
  const ShopSheet* row = ShopRecord();
  if (!data || !row) return;
  if (itemType == ShopItemType::Mushroom) {
    data->IncreaseMushroom(row->powerUpQuantity, "Shop Mushroom");
    Fly(ResourceFlyManager::kMushroom, 5);
  } else {
    data->IncreaseFireball(row->fireballQuantity, "Shop Fireball");
    Fly(ResourceFlyManager::kFireball, 3);
  }
}

// Display only: the stock was changed before this call, so a scene without a fly manager loses
// just the animation. The flight starts at the icon, or at the entry itself when no icon is set.
void ShopItem::Fly(int kind, int number) {
  ResourceFlyManager* fly = ResourceFlyManager::TryInstance();
  if (!fly) return;
  const eng::Vec3 from = icon ? icon->transform()->position() : gameObject()->transform()->position();
  fly->SpawnResource(kind, number, from, target.get());
}

// ---- ShopPanel ----

void ShopPanel::Awake() {
  if (closeButton)
    closeButton->onClick.Add(this, [this] {
      if (auto* audio = AudioWrapper::TryInstance()) audio->PlaySFX(SFX::Tap);
      Close();
    });
}

void ShopPanel::OnEnable() {
  AdService::Current().HideBanner();
  APanel::OnEnable();
}

// Writes the current stock at once, then listens, so later changes count on from the old number.
// The bomb label follows the fireball stock: GetBomb is read whenever OnFireballChanged fires.
void ShopPanel::Start() {
  GameDataHandler* data = GameDataHandler::Instance();
  if (data) {
    if (_bombText) _bombText->SetText(std::to_string(data->GetBomb()));
    if (_mushroomText) _mushroomText->SetText(std::to_string(data->GetMushroom()));
  }
  GameDataHandler::OnFireballChanged.Add(this, [this](int change) { UpdateBomb(change); });
  GameDataHandler::OnMushroomChanged.Add(this, [this](int change) { UpdateMushroom(change); });
}

// The two events are static and outlive the panel, so its handlers must be taken off here, or a
// later change could call into a destroyed object.
void ShopPanel::OnDestroy() {
  GameDataHandler::OnFireballChanged.RemoveOwner(this);
  GameDataHandler::OnMushroomChanged.RemoveOwner(this);
}

void ShopPanel::UpdateBomb(int change) {
  if (GameDataHandler* data = GameDataHandler::Instance()) CountUpShopLabel(_bombText.get(), data->GetBomb(), change);
}

void ShopPanel::UpdateMushroom(int change) {
  if (GameDataHandler* data = GameDataHandler::Instance())
    CountUpShopLabel(_mushroomText.get(), data->GetMushroom(), change);
}

void RegisterShopKinds() {
  using eng::ComponentRegistry;
  // The enum's names are registered ahead of the type whose itemType field uses them. Run-time
  // state such as _lastBuy and _adRunning is not among the registered fields.
  ComponentRegistry::RegisterEnum<ShopItemType>(
      {{"Mushroom", ShopItemType::Mushroom}, {"FireBall", ShopItemType::FireBall}});
  ComponentRegistry::Register<ShopItem>("ShopItem")
      .Field("target", &ShopItem::target)
      .Field("icon", &ShopItem::icon)
      .Field("itemType", &ShopItem::itemType)
      .Field("canTakeByAds", &ShopItem::canTakeByAds)
      .Field("goWatchAds", &ShopItem::goWatchAds)
      .Field("textCost", &ShopItem::textCost)
      .Field("textQuantity", &ShopItem::textQuantity)
      .Field("buyButton", &ShopItem::buyButton);
  ComponentRegistry::Register<ShopPanel>("ShopPanel")
      .Base<APanel>()
      .Field("_bombText", &ShopPanel::_bombText)
      .Field("_mushroomText", &ShopPanel::_mushroomText)
      .Field("shopItems", &ShopPanel::shopItems)
      .Field("closeButton", &ShopPanel::closeButton);
}

namespace {
// White stands for enough, red for not enough: stock above zero on a BoosterButton, coins covering
// the price on a pack.
const eng::Color kBoosterWhite(1, 1, 1, 1);
const eng::Color kBoosterRed(1, 0, 0, 1);

int BoosterStock(ShopItemType type) {
  GameDataHandler* data = GameDataHandler::Instance();
  if (!data) return 0;
  return type == ShopItemType::Mushroom ? data->GetMushroom() : data->GetBomb();
}

void BoosterTap() {
  if (auto* audio = AudioWrapper::TryInstance()) audio->PlaySFX(SFX::Tap);
}

void CountUpBoosterLabel(eng::Text* label, int stock, int change) {
  if (label) TweenExtension::DOTextInt(label, std::max(0, stock - change), stock, 2.0f, std::string());
}
}  // namespace

// ---- BoosterButton ----

void BoosterButton::Awake() {
  if (button) button->onClick.Add(this, [this] { OnClick(); });
}

void BoosterButton::OnEnable() {
  ShowUsingFlag();
  UpdateUI();
}

void BoosterButton::ShowUsingFlag() {
  if (usingFlag) usingFlag->SetActive(autoUsing || Booster::usingMushroomForThisLevel);
}

// count is a copy that OnClick decides by, so this must run after a stock change, or a tap acts on
// the old number. ItemExtensionShopPanel::OnItemClick does that through UpdateBoosters.
void BoosterButton::UpdateUI() {
  count = BoosterStock(itemType);
  if (textNum) {
    textNum->SetText(std::to_string(count));
    textNum->color = count > 0 ? kBoosterWhite : kBoosterRed;
  }
  if (plusFlag) plusFlag->SetActive(count <= 0);
}

// With no stock, the tap works the slide-in shop: closed, or open on the other item, it shows this
// item; already open on this item, it closes. With stock, the tap flips the use of the mushroom
// for the level. Only the choice changes here; no stock is taken.
void BoosterButton::OnClick() {
  BoosterTap();
  if (count <= 0) {
    ItemExtensionShopPanel* shop = itemExtensionShopPanel.get();
    if (!shop) return;
    if (shop->IsOpen && shop->DisplayType == itemType)
      shop->Close();
    else
      OpenExtensionShop(itemType);
    return;
  }
  if (autoUsing) return;
  Booster::usingMushroomForThisLevel = !Booster::usingMushroomForThisLevel;
  if (usingFlag) usingFlag->SetActive(Booster::usingMushroomForThisLevel);
}

void BoosterButton::OpenExtensionShop(ShopItemType type) {
  ItemExtensionShopPanel* shop = itemExtensionShopPanel.get();
  if (!shop) return;
  if (!shop->IsOpen) shop->Open();
  shop->UpdateUI(type);
}

void UpdateBoosters(LevelSelectorInfo* info) {
  if (!info) return;
  for (BoosterButton* b : info->gameObject()->GetComponentsInChildren<BoosterButton>(true)) b->UpdateUI();
}

// ---- ExtensionShopItem ----

void ExtensionShopItem::Awake() {
  if (button) button->onClick.Add(this, [this] { OnClick(); });
}

// Fills the slot from one booster row. An id without a row hides the slot and zeroes cost and
// quantity, so OnClick refuses it. ItemExtensionShopPanel passes -1 for a slot that has no pack.
void ExtensionShopItem::UpdateUI(ShopItemType itemType, int id, const std::string& iconSprite) {
  _itemType = itemType;
  _itemId = id;
  const BoosterSheet* row = BoosterSheet::Find(id);
  gameObject()->SetActive(row != nullptr);
  if (!row) {
    eng::Debug::LogError("ExtensionShopItem: the booster sheet has no row " + std::to_string(id) +
                         "; the pack is not offered");
    _cost = 0;
    _quantity = 0;
    return;
  }
  _cost = row->price;
  _quantity = row->quantity;
  if (icon) icon->sprite = iconSprite;
  if (textQuantity) textQuantity->SetText("X " + std::to_string(_quantity));
  if (textCost) textCost->SetText(std::to_string(_cost));
  UpdateCostColor();
}

void ExtensionShopItem::UpdateCostColor() {
  GameDataHandler* data = GameDataHandler::Instance();
  if (textCost && data) textCost->color = data->GetCoin() >= _cost ? kBoosterWhite : kBoosterRed;
}

// Returns true only for a completed purchase. The quantity test refuses a slot whose row was
// missing, since its cost of 0 would pass the coin check.
bool ExtensionShopItem::OnClick() {
  GameDataHandler* data = GameDataHandler::Instance();
  if (!data || _itemId < 0 || _quantity <= 0) return false;
  if (data->GetCoin() < _cost) return false;  // the red price already says so
  const double now = eng::Time::realtimeSinceStartup();
  if (now - _lastBuy < ShopItem::kRepeatGuardSeconds) return false;
  _lastBuy = now;
  BoosterTap();
  data->DecreaseCoin(_cost, "Shop");
  ResourceFlyManager* fly = ResourceFlyManager::TryInstance();
  const eng::Vec3 from = icon ? icon->transform()->position() : transform()->position();
  if (_itemType == ShopItemType::FireBall) {
    data->IncreaseFireball(_quantity, "Shop");
    // At most 20 fireballs are sent flying; the stock has already been raised by the full
    // quantity.
    if (fly) fly->SpawnResource(ResourceFlyManager::kFireball, std::min(_quantity, 20), from, targetFireball.get());
  } else {
    data->IncreaseMushroom(_quantity, "Shop");
    if (fly) fly->SpawnResource(ResourceFlyManager::kMushroom, _quantity, from, targetMushroom.get());
  }
  return true;
}

// ---- ItemExtensionShopPanel ----

std::vector<int> ItemExtensionShopPanel::BoosterRowsOf(ShopItemType type) {
  std::vector<int> rows;
  for (const auto& [id, row] : BoosterSheet::GetDictionary())
    if (row.boosterType == static_cast<int>(type)) rows.push_back(id);
  return rows;
}

void ItemExtensionShopPanel::Awake() {
  if (!levelSelectorInfo) levelSelectorInfo = GetComponentInParent<LevelSelectorInfo>(true);
  for (auto& item : extensionShopItems)
    if (item && item->button) item->button->onClick.Add(this, [this] { OnItemClick(); });
}

void ItemExtensionShopPanel::Start() {
  if (GameDataHandler* data = GameDataHandler::Instance()) {
    if (textFireball) textFireball->SetText(std::to_string(data->GetBomb()));
    if (textMushroom) textMushroom->SetText(std::to_string(data->GetMushroom()));
  }
  // These handlers stay registered from Start until OnDestroy, so stock changed from elsewhere
  // also reaches the labels while the shop is slid away.
  GameDataHandler::OnFireballChanged.Add(this, [this](int change) {
    CountUpBoosterLabel(textFireball.get(), BoosterStock(ShopItemType::FireBall), change);
  });
  GameDataHandler::OnMushroomChanged.Add(this, [this](int change) {
    CountUpBoosterLabel(textMushroom.get(), BoosterStock(ShopItemType::Mushroom), change);
  });
}

// A disabled panel is put at its closed place at once and IsOpen is reset, so the next tap on an
// empty booster opens it instead of closing it.
void ItemExtensionShopPanel::OnDisable() { ForceClose(); }

void ItemExtensionShopPanel::OnDestroy() {
  GameDataHandler::OnFireballChanged.RemoveOwner(this);
  GameDataHandler::OnMushroomChanged.RemoveOwner(this);
}

// Moves the main part and this shop together to the marker objects of the open or closed state. A
// missing mover or marker skips just that part.
void ItemExtensionShopPanel::Slide(bool open, bool instant) {
  struct Leg {
    eng::GameObject* mover;
    eng::GameObject* to;
  };
  const Leg legs[] = {{goMain.get(), (open ? doMainOpen : doMainClose).get()},
                      {gameObject(), (open ? doShopOpen : doShopClose).get()}};
  for (const Leg& leg : legs) {
    if (!leg.mover || !leg.to) continue;
    eng::Transform* t = leg.mover->transform();
    // Ends an unfinished slide first; two tweens on one transform would pull it to different
    // places when the shop is opened and closed quickly.
    eng::Tweens::KillTarget(t);
    if (instant)
      t->SetPosition(leg.to->transform()->position());
    else
      eng::Tweens::Move(t, leg.to->transform()->position(), kSlideSeconds).SetEase(eng::Ease::OutQuad);
  }
}

void ItemExtensionShopPanel::Open() {
  gameObject()->SetActive(true);
  Slide(true, false);
  IsOpen = true;
}

void ItemExtensionShopPanel::Close() {
  Slide(false, false);
  IsOpen = false;
}

void ItemExtensionShopPanel::ForceClose() {
  Slide(false, true);
  IsOpen = false;
}

// Slots are filled in row order: with 3 slots and 2 rows, the third gets -1. Rows beyond the last
// slot are not shown. BoosterButton::OnClick compares DisplayType with its own item to choose
// between closing and switching.
void ItemExtensionShopPanel::UpdateUI(ShopItemType type) {
  const int n = static_cast<int>(extensionShopItems.size());
  const int t = static_cast<int>(type);
  // The item type doubles as the index into sprites, so that list must follow the enum's values.
  const std::string sprite = t < static_cast<int>(sprites.size()) ? sprites[t] : std::string();
  const std::vector<int> rows = BoosterRowsOf(type);
  for (int i = 0; i < n; ++i)
    if (extensionShopItems[i])
      extensionShopItems[i]->UpdateUI(type, i < static_cast<int>(rows.size()) ? rows[i] : -1, sprite);
  DisplayType = type;
}

// One purchase lowers the coins that the other packs are measured against too, so all price
// colours are recomputed, then the booster buttons' counts.
void ItemExtensionShopPanel::OnItemClick() {
  for (auto& item : extensionShopItems)
    if (item) item->UpdateCostColor();
  UpdateBoosters(levelSelectorInfo.get());
}

void RegisterBoosterKinds() {
  using eng::ComponentRegistry;
  // itemType is a ShopItemType here too; its names are registered in RegisterShopKinds, as this
  // function registers no enum.
  ComponentRegistry::Register<BoosterButton>("BoosterButton")
      .Field("itemExtensionShopPanel", &BoosterButton::itemExtensionShopPanel)
      .Field("itemType", &BoosterButton::itemType)
      .Field("textNum", &BoosterButton::textNum)
      .Field("usingFlag", &BoosterButton::usingFlag)
      .Field("plusFlag", &BoosterButton::plusFlag)
      .Field("autoUsing", &BoosterButton::autoUsing)
      .Field("button", &BoosterButton::button);
  ComponentRegistry::Register<ExtensionShopItem>("ExtensionShopItem")
      .Field("targetFireball", &ExtensionShopItem::targetFireball)
      .Field("targetMushroom", &ExtensionShopItem::targetMushroom)
      .Field("textCost", &ExtensionShopItem::textCost)
      .Field("textQuantity", &ExtensionShopItem::textQuantity)
      .Field("icon", &ExtensionShopItem::icon)
      .Field("button", &ExtensionShopItem::button);
  ComponentRegistry::Register<ItemExtensionShopPanel>("ItemExtensionShopPanel")
      .Field("doMainOpen", &ItemExtensionShopPanel::doMainOpen)
      .Field("doMainClose", &ItemExtensionShopPanel::doMainClose)
      .Field("doShopOpen", &ItemExtensionShopPanel::doShopOpen)
      .Field("doShopClose", &ItemExtensionShopPanel::doShopClose)
      .Field("textFireball", &ItemExtensionShopPanel::textFireball)
      .Field("textMushroom", &ItemExtensionShopPanel::textMushroom)
      .Field("goMain", &ItemExtensionShopPanel::goMain)
      .Field("levelSelectorInfo", &ItemExtensionShopPanel::levelSelectorInfo)
      .Field("extensionShopItems", &ItemExtensionShopPanel::extensionShopItems)
      .Field("sprites", &ItemExtensionShopPanel::sprites);
}

}  // namespace Tavro
