// The gift track.
#include "game/ui/menus/GiftPanel.h"

#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "game/data/DesignSheets.h"
#include "game/data/GameDataHandler.h"
#include "game/ui/TweenExtension.h"
#include "game/ui/feedback/AudioWrapper.h"
#include "game/ui/feedback/ResourceFlyManager.h"
#include "game/ui/hud/AdService.h"
#include "game/ui/menus/PanelButtons.h"

namespace Tavro {

namespace {
// Runs the gift track: the saved gift position picks the next row of the gift sheet, and a
// finished rewarded ad grants that row. Start fills the slots and labels and subscribes to the
// stock events, which OnDestroy drops again. A tap goes from WatchAds to OnSuccess, which marks
// the slot, lets Reward grant, advance the position and save, then reads the new position to move
// the highlight. Slot index, sheet row index and saved position are one and the same number, so
// slots must stay in sheet order.
int GiftRows() { return static_cast<int>(GiftSheet::GetDictionary().size()); }

// Row `index` of the gift sheet in id order (the track's order), or null.
const GiftSheet* GiftRow(int index) {
  if (index < 0 || index >= GiftRows()) return nullptr;
  auto it = GiftSheet::GetDictionary().begin();
  // The index counts rows and is not an id: with ids 1, 2 and 5, index 2 gives the row with id 5.
  std::advance(it, index);
  return &it->second;
}
}  // namespace

void GiftPanel::Awake() {
  if (adsButton)
    adsButton->onClick.Add(this, [this] {
      AudioWrapper::Instance()->PlaySFX(SFX::Tap);
      WatchAds();
    });
  if (closeButton)
    closeButton->onClick.Add(this, [this] {
      AudioWrapper::Instance()->PlaySFX(SFX::Tap);
      Close();
    });
  BindPanelButton(this, dailyButton.get(), "DailyRewardsPanel");
}

void GiftPanel::Start() {
  Init();
  GameDataHandler* data = GameDataHandler::Instance();
  if (textFireball) textFireball->text = std::to_string(data->GetBomb());
  if (textMushroom) textMushroom->text = std::to_string(data->GetMushroom());
  if (textCoin) textCoin->text = std::to_string(data->GetCoin());
  // Coins are written at once from the current total, ignoring the change passed in, while the
  // other two stocks count up through a tween.
  GameDataHandler::OnCoinChanged.Add(this, [this](int) {
    if (textCoin) textCoin->text = std::to_string(GameDataHandler::Instance()->GetCoin());
  });
  GameDataHandler::OnFireballChanged.Add(this, [this](int change) { UpdateBomb(change); });
  GameDataHandler::OnMushroomChanged.Add(this, [this](int change) { UpdateMushroom(change); });
}

void GiftPanel::OnEnable() {
  AdService::Current().ShowBanner(kBannerPlacement);
  APanel::OnEnable();
}

void GiftPanel::OnDisable() { AdService::Current().HideBanner(); }

// The events are static and their handlers capture this panel, so they must be removed before it
// goes away.
void GiftPanel::OnDestroy() {
  GameDataHandler::OnCoinChanged.RemoveOwner(this);
  GameDataHandler::OnFireballChanged.RemoveOwner(this);
  GameDataHandler::OnMushroomChanged.RemoveOwner(this);
}

void GiftPanel::Init() {
  const int current = GameDataHandler::Instance()->GetCurrentGift();
  const int rows = GiftRows();
  for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
    GiftSlot* slot = slots[static_cast<std::size_t>(i)].get();
    if (!slot) continue;
    const GiftSheet* row = GiftRow(i);
    if (i < rows && row) {
      slot->Active(true);
      slot->Init(row->quantity);
      slot->SetItemType(row->itemType);
      // Slots before the saved position count as taken: at position 2, slots 0 and 1 carry the
      // mark and slot 2 gets the highlight.
      slot->Claim(i < current);
    } else {
      slot->Active(false);
    }
  }
  const int count = static_cast<int>(slots.size());
  if (current >= 0 && current < count && current < rows) {
    slots[static_cast<std::size_t>(current)]->Highlight(true);
    ShowEnd(false);
  } else {
    // The track ends at the shorter of slots and sheet rows. A negative position lands here too,
    // but keeps the ad button and highlights nothing.
    ShowEnd(current >= count || current >= rows);
  }
}

void GiftPanel::ShowEnd(bool ended) {
  if (adsButton) adsButton->gameObject()->SetActive(!ended);
  if (noteEnd) noteEnd->SetActive(ended);
}

void GiftPanel::WatchAds() {
  AdService& ads = AdService::Current();
  if (ads.IsShowingAd()) return;  // a second tap while the video plays
  // One request grants at most once, whatever its callback does.
  auto granted = std::make_shared<bool>(false);
  // The ad may finish after the panel is gone, so the callback holds a Ref and tests it instead of
  // using a bare this.
  eng::Ref<GiftPanel> self(this);
  ads.ShowRewardedAds(
      kAdPlacement,
      [self, granted] {
        if (*granted || !self) return;
        *granted = true;
        self->OnSuccess();
      },
      nullptr);
}

void GiftPanel::OnSuccess() {
  GameDataHandler* data = GameDataHandler::Instance();
  // Read when the ad completes, not when it was requested, and kept in a local because Reward
  // moves the saved position on.
  const int g = data->GetCurrentGift();
  const int count = static_cast<int>(slots.size());
  if (g < 0 || g >= GiftRows() || g >= count) {
    ShowEnd(true);  // the track is done: nothing more to take
    return;
  }
  if (GiftSlot* slot = slots[static_cast<std::size_t>(g)].get()) {
    slot->Claim(true);
    slot->Highlight(false);
  }
  Reward(g);
  const int next = data->GetCurrentGift();
  if (next < count && next < GiftRows()) {
    if (GiftSlot* slot = slots[static_cast<std::size_t>(next)].get()) slot->Highlight(true);
  } else {
    ShowEnd(true);
  }
}

void GiftPanel::Reward(int giftId) {
  const GiftSheet* row = GiftRow(giftId);
  if (!row) return;
  GameDataHandler* data = GameDataHandler::Instance();
  // A kind of -1 means no icons fly. An unknown item type leaves it so, yet the position below
  // still advances, so such a row cannot block the track.
  int kind = -1;
  int icons = 0;
  eng::Image* target = nullptr;
  switch (row->itemType) {
    case static_cast<int>(SheetItemType::Mushroom):
      data->IncreaseMushroom(row->quantity, "Reward Gift");
      kind = ResourceFlyManager::kMushroom, icons = row->quantity, target = targetMushroom.get();
      break;
    case static_cast<int>(SheetItemType::Fireball):
      data->IncreaseFireball(row->quantity, "Reward Gift");
      kind = ResourceFlyManager::kFireball, icons = row->quantity, target = targetFireball.get();
      break;
    case static_cast<int>(SheetItemType::Coin):
      data->IncreaseCoin(row->quantity, "Reward Gift");
      // One icon stands for ten coins: 50 coins fly as 5 icons, and fewer than 10 fly none
      // although they are granted in full.
      kind = ResourceFlyManager::kCoin, icons = row->quantity / 10, target = targetCoin.get();
      break;
    default:
      eng::Debug::LogWarning("GiftPanel: gift " + std::to_string(row->id) + " has item type " +
                             std::to_string(row->itemType) + ", which grants nothing");
      break;
  }
  // The track moves on and the stocks are committed before any icon flies, so a quit during the
  // flight loses nothing and the gift is never taken twice.
  data->SetNextGiftIndex();
  data->SaveGameProgress();
  if (kind < 0 || icons <= 0) return;
  if (ResourceFlyManager* fly = ResourceFlyManager::TryInstance())
    fly->SpawnResource(kind, icons, SlotPosition(giftId), target);
}

eng::Vec3 GiftPanel::SlotPosition(int index) const {
  if (index >= 0 && index < static_cast<int>(slots.size()) && slots[static_cast<std::size_t>(index)])
    return slots[static_cast<std::size_t>(index)]->transform()->position();
  return transform()->position();
}

// The stock already includes the change, so the old value is worked back: a stock of 7 after a
// change of 2 counts from 5 to 7.
void GiftPanel::UpdateBomb(int change) {
  const int stock = GameDataHandler::Instance()->GetBomb();
  if (textFireball) TweenExtension::DOTextInt(textFireball.get(), stock - change, stock, kCountUpSeconds, "");
}

void GiftPanel::UpdateMushroom(int change) {
  const int stock = GameDataHandler::Instance()->GetMushroom();
  if (textMushroom) TweenExtension::DOTextInt(textMushroom.get(), stock - change, stock, kCountUpSeconds, "");
}

}  // namespace Tavro
