// The shop screen and its entries.
#include "game/ui/menus/ShopPanel.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/res/ComponentRegistry.h"
#include "game/data/DesignSheets.h"
#include "game/data/GameDataHandler.h"
#include "game/ui/TweenExtension.h"
#include "game/ui/feedback/AudioWrapper.h"
#include "game/ui/feedback/ResourceFlyManager.h"
#include "game/ui/hud/AdService.h"
#include "game/ui/hud/NPCRewardUI.h"

namespace Tavro {

namespace {
const ShopSheet* ShopRecord() {
  const ShopSheet* row = ShopSheet::Find(0);
  if (!row) eng::Debug::LogError("ShopPanel: the design sheets have no shop record 0; nothing is on sale");
  return row;
}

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
  Tavro::NotifyMessage(message, highlight);
}

bool ShopItem::BuyItem() {
  GameDataHandler* data = GameDataHandler::Instance();
  const ShopSheet* row = ShopRecord();
  if (!data || !row) return false;
  const double now = eng::Time::realtimeSinceStartup();
  if (now - _lastBuy < kRepeatGuardSeconds) return false;  // the same tap, delivered twice
  const int price = Price();
  if (data->GetCoin() < price) {
    NotifyMessage(kNotEnoughMessage, kCoinHighlight);
    return false;
  }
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

void ShopItem::WatchAds() {
  if (_adRunning) return;
  _adRunning = true;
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

void ShopPanel::Start() {
  GameDataHandler* data = GameDataHandler::Instance();
  if (data) {
    if (_bombText) _bombText->SetText(std::to_string(data->GetBomb()));
    if (_mushroomText) _mushroomText->SetText(std::to_string(data->GetMushroom()));
  }
  GameDataHandler::OnFireballChanged.Add(this, [this](int change) { UpdateBomb(change); });
  GameDataHandler::OnMushroomChanged.Add(this, [this](int change) { UpdateMushroom(change); });
}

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

}  // namespace Tavro
