// The menu scene's controller.
#include "game/ui/menus/MenuManager.h"

#include "engine/tween/Tweens.h"
#include "game/data/DesignSheets.h"
#include "game/data/GameDataHandler.h"
#include "game/ui/TweenExtension.h"
#include "game/ui/feedback/AudioWrapper.h"
#include "game/ui/hud/AdService.h"
#include "game/ui/hud/NPCRewardUI.h"
#include "game/ui/hud/PanelManager.h"
#include "game/ui/menus/PanelButtons.h"
#include "sdk/analytics/SceneChangeLogger.h"
#include "sdk/core/Core/ZorvinMain.h"

namespace Tavro {

namespace {
// Runs the menu scene: the coin label, the skin carousel and the buttons that open panels. The
// carousel moves `_selectedSkin`, and the try button, name and padlock are all worked out from it,
// so it has to be set before they are refreshed. `_temporarySkinID` holds the skin whose trial an
// ad has paid for, or -1 for none. SaveSelectedSkin passes both on to GameDataHandler before the
// level map opens. Coin and skin events from GameDataHandler keep the view up to date until
// OnDestroy.
void Tap() { AudioWrapper::Instance()->PlaySFX(SFX::Tap); }
}  // namespace

void MenuManager::Awake() {
  // A start-up that failed earlier (no network at launch) is tried again from the menu.
  Zorvin::ZorvinMain::Init();
  if (playButton) playButton->onClick.Add(this, [this] { OpenLevelSelect(); });
  if (nextSkinButton)
    nextSkinButton->onClick.Add(this, [this] {
      Tap();
      NextSkin();
    });
  if (previousSkinButton)
    previousSkinButton->onClick.Add(this, [this] {
      Tap();
      PreviousSkin();
    });
  if (_trySkinButton)
    _trySkinButton->onClick.Add(this, [this] {
      Tap();
      WatchAdsTrySkin();
    });
  BindPanelButton(this, shopButton.get(), "ShopPanel");
  BindPanelButton(this, wheelButton.get(), "FortuneWheelPanel");
  BindPanelButton(this, settingsButton.get(), "PanelSettings");
  // The extra callback stores the carousel's choice, as OpenLevelSelect does for the play button.
  BindPanelButton(this, skinsButton.get(), "SkinCollectionPanel", [this] { SaveSelectedSkin(); });
  BindPanelButton(this, giftButton.get(), "GiftPanel");
}

void MenuManager::Start() { StartCoroutine(StartRoutine()); }

// The events are static and outlive this component, while their handlers capture `this`; leaving
// them registered would call into a destroyed menu.
void MenuManager::OnDestroy() {
  GameDataHandler::OnCoinChanged.RemoveOwner(this);
  GameDataHandler::OnSkinChanged.RemoveOwner(this);
}

eng::Routine MenuManager::StartRoutine() {
  Zorvin::SceneChangeLogger::Init();
  UpdateCoin(0);
  GameDataHandler::OnCoinChanged.Add(this, [this](int coin) { UpdateCoin(coin); });
  if (openLevelSelectPanel) {
    if (PanelManager* panels = PanelManager::Instance()) panels->OpenPanel("LevelSelectMapPanel");
    // The flag is static and survives scene loads, so without this reset every later menu would
    // open the map too.
    openLevelSelectPanel = false;
  }
  co_await eng::NextFrame{};
  GameDataHandler* data = GameDataHandler::Instance();
  const int id = data->GetRandomCollectedSkin();
  // Needed for the branch below that skips ChangeSkin, and with it ActiveTrySkinButton.
  if (_trySkinButton) _trySkinButton->gameObject()->SetActive(!data->IsSkinUnlocked(id));
  if (id != _currentSkin) {
    ChangeSkin(id);
  } else {
    // `_currentSkin` starts at 0, so a drawn skin 0 lands here and still has to be selected and
    // shown.
    _selectedSkin = id;
    ShowSkin(id);
  }
  co_await eng::NextFrame{};
  // Subscribed last, so a skin event raised during the two waits above does not reach ChangeSkin.
  GameDataHandler::OnSkinChanged.Add(this, [this](int skinId) { ChangeSkin(skinId); });
}

void MenuManager::UpdateCoin(int coin) {
  if (!_coinText) return;
  const int total = GameDataHandler::Instance()->GetCoin();
  if (coin <= 0) {
    // A count still running would write over the total set on the next line.
    eng::Tweens::KillTarget(_coinText.get());
    _coinText->text = std::to_string(total);
    return;
  }
  // `coin` is the amount gained and the stored total already includes it: a gain of 50 with 500
  // stored counts from 450 to 500.
  TweenExtension::DOTextInt(_coinText.get(), total - coin, total, 2.0f, std::string());
}

void MenuManager::ShowSkin(int skinId) {
  ShowSkinFacts();
  if (_modelView) StartCoroutine(ApplySkinToView(_modelView, skinId, false, 0.0f, 1.0f));
}

void MenuManager::ShowSkinFacts() {
  const bool owned = GameDataHandler::Instance()->IsSkinUnlocked(_selectedSkin);
  if (_skinName) {
    const SkinSheet* row = SkinSheet::Find(_selectedSkin);
    _skinName->text = row ? row->skinName : std::string();
  }
  // Follows the same rule as the try button: neither shows for an owned skin or for the one on
  // trial.
  if (_lockBadge) _lockBadge->SetActive(!owned && _temporarySkinID != _selectedSkin);
}

void MenuManager::ChangeSkin(int skinId) {
  // Assigned first because ActiveTrySkinButton and ShowSkinFacts read the member, not the
  // parameter.
  _selectedSkin = skinId;
  _currentSkin = skinId;
  if (_modelView) _modelView->SetAlpha(0.0f);
  ActiveTrySkinButton();
  ShowSkin(skinId);
}

void MenuManager::NextSkin() {
  const int total = GameDataHandler::Instance()->TotalSkins();
  if (total <= 0) return;
  // Wraps at the end: with 8 skins, 7 goes to 0. `_currentSkin` stays as it is, since browsing is
  // not a change of skin.
  _selectedSkin = _selectedSkin >= total - 1 ? 0 : _selectedSkin + 1;
  ActiveTrySkinButton();
  if (_modelView) _modelView->SetAlpha(0.0f);
  ShowSkin(_selectedSkin);
}

void MenuManager::PreviousSkin() {
  const int total = GameDataHandler::Instance()->TotalSkins();
  if (total <= 0) return;
  // Wraps the other way: with 8 skins, 0 goes to 7.
  _selectedSkin = _selectedSkin <= 0 ? total - 1 : _selectedSkin - 1;
  ActiveTrySkinButton();
  if (_modelView) _modelView->SetAlpha(0.0f);
  ShowSkin(_selectedSkin);
}

void MenuManager::ActiveTrySkinButton() {
  if (!_trySkinButton) return;
  const bool owned = GameDataHandler::Instance()->IsSkinUnlocked(_selectedSkin);
  _trySkinButton->gameObject()->SetActive(!owned && _temporarySkinID != _selectedSkin);
}

void MenuManager::WatchAdsTrySkin() {
  // The reward can arrive after the menu scene has gone, so the callback holds a Ref and tests it
  // instead of capturing `this`.
  eng::Ref<MenuManager> self(this);
  AdService::Current().ShowRewardedAds("AdsTrySkin",
                                       [self] {
                                         if (!self) return;
                                         self->_temporarySkinID = self->_selectedSkin;
                                         if (self->_trySkinButton) self->_trySkinButton->gameObject()->SetActive(false);
                                         // Refreshes the padlock without applying the model again,
                                         // as the skin on show is the same.
                                         self->ShowSkinFacts();
                                       },
                                       {});
}

void MenuManager::SaveSelectedSkin() {
  GameDataHandler* data = GameDataHandler::Instance();
  // A locked skin never becomes the current one here, yet it is still passed on below together
  // with the trial id, so the receiver can compare the two.
  if (data->IsSkinUnlocked(_selectedSkin)) data->SetCurrentSkin(_selectedSkin);
  data->SelectedSkin = _selectedSkin;
  data->TemporarySkin = _temporarySkinID;
}

void MenuManager::OpenLevelSelect() {
  Tap();
  SaveSelectedSkin();
  if (PanelManager* panels = PanelManager::Instance()) panels->OpenPanel("LevelSelectMapPanel");
}

void MenuManager::OpenShop() {
  Tap();
  // Without the template or a PanelManager the tap sound is all that happens; the wheel and
  // settings methods below behave alike.
  if (PanelTemplateExists("ShopPanel") && PanelManager::Instance()) PanelManager::Instance()->OpenPanel("ShopPanel");
}

void MenuManager::OpenFortuneWheel() {
  Tap();
  if (PanelTemplateExists("FortuneWheelPanel") && PanelManager::Instance())
    PanelManager::Instance()->OpenPanel("FortuneWheelPanel");
}

void MenuManager::OpenSettings() {
  Tap();
  if (PanelTemplateExists("PanelSettings") && PanelManager::Instance())
    PanelManager::Instance()->OpenPanel("PanelSettings");
}

void MenuManager::NotifyMessage(const std::string& message, const std::string& highlight) {
  // The qualifier selects the free function; a plain NotifyMessage would find this method and
  // recurse without end.
  Tavro::NotifyMessage(message, highlight);
}

void MenuManager::SetEnableUIObject(bool enable) {
  if (_modelView) _modelView->SetEnabled(enable);
}

}  // namespace Tavro
