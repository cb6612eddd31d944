// The skin screen and its list cells.
#include "game/ui/menus/SkinCollectionPanel.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/res/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/data/GameDataHandler.h"
#include "game/ui/feedback/AudioWrapper.h"
#include "game/ui/hud/AdService.h"
#include "game/ui/hud/NPCRewardUI.h"

namespace Tavro {

namespace {
// The tap sound shared by the cells and the close button; when there is no audio wrapper, the tap
// stays silent and the caller carries on.
void SkinTap() {
  if (auto* audio = AudioWrapper::TryInstance()) audio->PlaySFX(SFX::Tap);
}

// Progress text such as "2/5". The first number is not capped, so 12 of 10 reads "12/10".
std::string Ratio(int have, int need) { return std::to_string(have) + "/" + std::to_string(need); }

// Switches the whole object that carries the component, so a button's label and picture go with
// it. An unset reference is skipped.
void ShowGo(eng::Component* c, bool show) {
  if (c) c->gameObject()->SetActive(show);
}
}  // namespace

// ---- SkinSlot ----

void SkinSlot::Awake() {
  if (adsButton) adsButton->onClick.Add(this, [this] { WatchAds(); });
  if (resourceButton) resourceButton->onClick.Add(this, [this] { ResourceButton(); });
  if (cellButton)
    cellButton->onClick.Add(this, [this] {
      SkinTap();
      if (onSlotClick) onSlotClick();
    });
}

// Without a data handler every skin counts as locked.
bool SkinSlot::IsUnlock(int skinId) {
  GameDataHandler* data = GameDataHandler::Instance();
  return data && data->IsSkinUnlocked(skinId);
}

std::string SkinSlot::IconOf(int skinId) { return "ui/skin_icon_" + std::to_string(skinId); }

// Fills a cell that may still show another skin, so each part is written again, even when the new
// value is an empty name. The id and the unlock state are set before BindData, which reads both.
void SkinSlot::SetData(int skinId, bool isSelect, std::function<void()> onClick) {
  _skinId = skinId;
  onSlotClick = std::move(onClick);
  // A copy taken at binding time. Until the next SetData only ShowUnlocked and the coin purchase
  // change it, so code that unlocks the bound skin must update it too.
  _isUnlock = IsUnlock(skinId);
  if (lockIcon) lockIcon->SetActive(!_isUnlock);
  if (icon) icon->sprite = IconOf(skinId);
  const SkinSheet* row = SkinSheet::Find(skinId);
  if (_textName) _textName->SetText(row ? row->skinName : std::string());
  if (highLight) highLight->SetActive(isSelect);
  BindData(skinId);
}

// Picks one of three layouts: no buttons for an unlocked skin (or when the row or the data is
// absent), both buttons for an ads skin, the resource button alone for a star skin. Each branch
// sets both buttons, because a reused cell keeps the state of its last skin.
void SkinSlot::BindData(int skinId) {
  const SkinSheet* row = SkinSheet::Find(skinId);
  GameDataHandler* data = GameDataHandler::Instance();
  // The ad count alone decides the route: a row with 3 ads to unlock is an ads skin even if it
  // also names stars, and a row with 0 is a star skin.
  _isAdsType = row && row->numberOfAdsToUnlock > 0;
  if (_isUnlock || !row || !data) {
    ShowGo(adsButton.get(), false);
    ShowGo(resourceButton.get(), false);
    return;
  }
  if (_isAdsType) {
    ShowGo(adsButton.get(), true);
    ShowGo(resourceButton.get(), true);
    // With 1 of 3 ads watched the ad button reads "1/3", while the other button offers the same
    // skin for its coin price.
    if (adsText) adsText->SetText(Ratio(data->GetAdsReachedAtSkin(skinId), row->numberOfAdsToUnlock));
    if (resourceText) resourceText->SetText(std::to_string(row->coinPrice) + " <sprite=1>");
    return;
  }
  ShowGo(adsButton.get(), false);
  ShowGo(resourceButton.get(), true);
  // Stars are compared as a total and are not spent: with 12 stars, skins that need 5 and 10 both
  // unlock.
  const int stars = data->GetTotalStarsReached();
  if (resourceText) resourceText->SetText(Ratio(stars, row->starsToUnlock) + " <sprite=2>");
  if (stars >= row->starsToUnlock) {
    // The stars are won: the skin is the player's the first time its slot is shown.
    data->UnlockSkin(_skinId);
    // Takes away the lock and the button that were set up a few lines above, so the cell ends this
    // call in its unlocked look.
    ShowUnlocked();
  }
}

// Changes this cell's look and its cached flag only; storing the unlock is the caller's part,
// through GameDataHandler::UnlockSkin.
void SkinSlot::ShowUnlocked() {
  _isUnlock = true;
  if (lockIcon) lockIcon->SetActive(false);
  ShowGo(adsButton.get(), false);
  ShowGo(resourceButton.get(), false);
}

// The flag goes up before the request and comes down in whichever callback runs, or right after
// the request when no ad is on screen. Both callbacks hold a reference they test first, since the
// slot may be gone when the video ends.
void SkinSlot::WatchAds() {
  if (_isUnlock || _adRunning || _skinId < 0) return;
  _adRunning = true;
  SkinTap();
  eng::Ref<SkinSlot> self(this);
  // Taken by value: the list can bind this cell to another skin during the video, which changes
  // _skinId.
  const int skinId = _skinId;
  AdService::Current().ShowRewardedAds(
      kAdPlacement,
      [self, skinId] {
        if (self) self->_adRunning = false;
        if (!self) {
          // The screen went meanwhile: the watched ad still counts.
          if (GameDataHandler* data = GameDataHandler::Instance()) {
            data->IncreaseAdsReached(skinId);
            data->SaveSkinCollection();
          }
          return;
        }
        self->CountAd(skinId);
      },
      [self] {
        if (self) self->_adRunning = false;
      });
  // A request that showed nothing (no video ready) or has closed already frees the button.
  if (!AdService::Current().IsShowingAd() && self) _adRunning = false;
}

// Counts for the skin bound at the moment of the call, unlike the callback in WatchAds, which
// passes the id it kept from the request.
void SkinSlot::OnSuccess() { CountAd(_skinId); }

// Adds one ad to the given skin and unlocks it when the need is met: with 3 needed, a count going
// from 1 to 2 is stored and shown as "2/3", and the next ad unlocks it. The count is always
// written to the data; the cell is touched only while it still shows that skin.
void SkinSlot::CountAd(int skinId) {
  GameDataHandler* data = GameDataHandler::Instance();
  const SkinSheet* row = SkinSheet::Find(skinId);
  if (!data || !row || data->IsSkinUnlocked(skinId)) return;  // a late or repeated reward adds nothing
  data->IncreaseAdsReached(skinId);
  const int watched = data->GetAdsReachedAtSkin(skinId);
  const bool bound = skinId == _skinId;
  if (watched >= row->numberOfAdsToUnlock) {
    data->UnlockSkin(skinId);  // stores the collection
    if (bound) ShowUnlocked();
    NotifyMessage(kUnlockedMessage, kUnlockedHighlight);
    return;
  }
  // Each watched ad is stored at once: a quit before the screen closes keeps the count.
  data->SaveSkinCollection();
  if (bound && adsText) adsText->SetText(Ratio(watched, row->numberOfAdsToUnlock));
}

// A star skin cannot be bought: BindData already unlocks it once the stars suffice, so a tap here
// can only give the hint. An ads skin is checked against the coins, charged and unlocked in one
// call.
void SkinSlot::ResourceButton() {
  const SkinSheet* row = SkinSheet::Find(_skinId);
  GameDataHandler* data = GameDataHandler::Instance();
  if (!row || !data || _isUnlock || data->IsSkinUnlocked(_skinId)) return;
  SkinTap();
  if (!_isAdsType) {
    NotifyMessage(kMoreStarsMessage, kStarHighlight);
    return;
  }
  // Coins equal to the price are enough: at a price of 500, 500 coins buy the skin and 499 bring
  // the toast.
  if (data->GetCoin() < row->coinPrice) {
    NotifyMessage(kNotEnoughMessage, kCoinHighlight);
    return;
  }
  // Raised before the coins are taken, so a tap that arrived during the calls below would stop at
  // the check above and not charge again.
  _isUnlock = true;
  data->DecreaseCoin(row->coinPrice, "Unlocked");
  data->UnlockSkin(_skinId);
  ShowUnlocked();
  NotifyMessage(kUnlockedMessage, kUnlockedHighlight);
}

void SkinSlot::NotifyMessage(const std::string& message, const std::string& highlight) {
  // The qualifier is needed: a plain NotifyMessage here would find this method and call itself
  // without end.
  Tavro::NotifyMessage(message, highlight);
}

// ---- SkinCollectionPanel ----

std::vector<SkinSheet> SkinCollectionPanel::DisplayOrder() {
  std::vector<SkinSheet> rows;
  for (const auto& [id, row] : SkinSheet::GetDictionary()) rows.push_back(row);
  // Ads and price only matter between rows with equal star needs. For rows (stars, ads, price) of
  // (0, 5, 100), (30, 0, 0) and (0, 2, 900) the order is the 30-star row, then the 2-ad row, then
  // the 5-ad row. Rows equal in all three keep the dictionary's order.
  std::stable_sort(rows.begin(), rows.end(), [](const SkinSheet& a, const SkinSheet& b) {
    if (a.starsToUnlock != b.starsToUnlock) return a.starsToUnlock > b.starsToUnlock;
    if (a.numberOfAdsToUnlock != b.numberOfAdsToUnlock) return a.numberOfAdsToUnlock < b.numberOfAdsToUnlock;
    return a.coinPrice < b.coinPrice;
  });
  return rows;
}

int SkinCollectionPanel::IndexOf(int skinId) const {
  for (std::size_t i = 0; i < _allSkin.size(); ++i)
    if (_allSkin[i].id == skinId) return static_cast<int>(i);
  return -1;
}

// The rows are ordered once and kept: _selectedIdx, IndexOf and the index held by each cell's tap
// are positions in _allSkin, so reordering it later would make them point at other skins.
void SkinCollectionPanel::Awake() {
  if (_scroller) _scroller->SetDataSource(this, this);
  _allSkin = DisplayOrder();
  if (closeButton)
    closeButton->onClick.Add(this, [this] {
      SkinTap();
      Close();
    });
}

void SkinCollectionPanel::OnEnable() {
  APanel::OnEnable();
  ReloadView();
  UpdateStarsView();
}

void SkinCollectionPanel::OnDisable() {
  if (GameDataHandler* data = GameDataHandler::Instance()) data->SaveSkinCollection();
}

void SkinCollectionPanel::ReloadView() {
  AdService::Current().HideBanner();
  if (_scroller) _scroller->ReloadData(true);
  StartCoroutine(SelectCurrentLater());
}

// Waits two frames after the reload before it selects and scrolls. A current skin that is not in
// the sheet gives index -1, which SelectSkin ignores.
eng::Routine SkinCollectionPanel::SelectCurrentLater() {
  co_await eng::NextFrame{};
  co_await eng::NextFrame{};
  GameDataHandler* data = GameDataHandler::Instance();
  if (data) SelectSkin(IndexOf(data->GetCurrentSkin()));
}

void SkinCollectionPanel::UpdateStarsView() {
  GameDataHandler* data = GameDataHandler::Instance();
  if (txtStars && data) txtStars->SetText(std::to_string(data->GetTotalStarsReached()));
}

// Shared by a cell's tap and by the opening of the screen. An index outside the list changes
// nothing. The highlight and the model move to a locked skin as well, but only an unlocked one
// becomes the current skin.
void SkinCollectionPanel::SelectSkin(int idx) {
  if (idx < 0 || idx >= static_cast<int>(_allSkin.size())) return;
  const int id = _allSkin[static_cast<std::size_t>(idx)].id;
  GameDataHandler* data = GameDataHandler::Instance();
  if (data && data->IsSkinUnlocked(id)) data->SetCurrentSkin(id);
  if (uiObjectView) uiObjectView->ChangeSkin(id);
  // Must be set before the reload below: GetCellView compares each index with it to decide which
  // cell is highlighted.
  _selectedIdx = idx;
  if (!_scroller) return;
  _scroller->ReloadData(true);
  // The last entry is left out of the jump: with 6 skins, indexes 0 to 4 are scrolled to and 5 is
  // not.
  if (idx != static_cast<int>(_allSkin.size()) - 1) _scroller->JumpToDataIndex(idx, 0.5f, 0.5f, true, 0.3f);
}

int SkinCollectionPanel::GetNumberOfCells(eng::RecyclingScroller&) { return static_cast<int>(_allSkin.size()); }

// All cells share the template's width, as the list runs horizontally; without a template or its
// RectTransform the size is 0.
float SkinCollectionPanel::GetCellViewSize(eng::RecyclingScroller&, int) {
  eng::RectTransform* rt = cellViewTemplate ? eng::RectTransform::Of(cellViewTemplate.get()) : nullptr;
  return rt ? rt->rect().width : 0.0f;
}

// Asks the scroller for a cell made from the template and binds it to the row at dataIndex. An
// index outside the rows yields a hidden, unbound cell.
eng::GameObject* SkinCollectionPanel::GetCellView(eng::RecyclingScroller& scroller, int dataIndex, int) {
  if (!cellViewTemplate) return nullptr;
  eng::GameObject* cell = scroller.GetCellView(cellViewTemplate.get());
  if (!cell) return nullptr;
  const bool inside = dataIndex >= 0 && dataIndex < static_cast<int>(_allSkin.size());
  cell->SetActive(inside);
  if (!inside) return cell;
  const int skinId = _allSkin[static_cast<std::size_t>(dataIndex)].id;
  cell->name = "Skin" + std::to_string(skinId);  // a stable path for scripts: .../Content/Skin2/Ads
  if (auto* slot = cell->GetComponent<SkinSlot>()) {
    eng::Ref<SkinCollectionPanel> self(this);
    // The tap holds a position, not a skin id, and tests the panel reference before use, since a
    // cell's callback may outlive the panel.
    slot->SetData(skinId, dataIndex == _selectedIdx, [self, dataIndex] {
      if (self) self->SelectSkin(dataIndex);
    });
  }
  return cell;
}

// Only the references to other objects are registered. The bound skin, the cached flags, the
// ordered rows and the selected index are left out, as SetData, Awake and SelectSkin fill them at
// run time.
void RegisterSkinKinds() {
  using eng::ComponentRegistry;
  ComponentRegistry::Register<SkinSlot>("SkinSlot")
      .Field("icon", &SkinSlot::icon)
      .Field("_textName", &SkinSlot::_textName)
      .Field("highLight", &SkinSlot::highLight)
      .Field("lockIcon", &SkinSlot::lockIcon)
      .Field("adsButton", &SkinSlot::adsButton)
      .Field("adsText", &SkinSlot::adsText)
      .Field("resourceButton", &SkinSlot::resourceButton)
      .Field("resourceText", &SkinSlot::resourceText)
      .Field("cellButton", &SkinSlot::cellButton);
  ComponentRegistry::Register<SkinCollectionPanel>("SkinCollectionPanel")
      .Base<APanel>()
      .Field("uiObjectView", &SkinCollectionPanel::uiObjectView)
      .Field("txtStars", &SkinCollectionPanel::txtStars)
      .Field("_scroller", &SkinCollectionPanel::_scroller)
      .Field("cellViewTemplate", &SkinCollectionPanel::cellViewTemplate)
      .Field("closeButton", &SkinCollectionPanel::closeButton);
}

}  // namespace Tavro
