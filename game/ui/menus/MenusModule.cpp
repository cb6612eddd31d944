// Registration of the menu screens.
#include "game/ui/menus/MenusModule.h"

#include "engine/res/ComponentRegistry.h"
#include "game/ui/hud/APanel.h"
#include "game/ui/menus/BoosterButton.h"
#include "game/ui/menus/ButtonsNotify.h"
#include "game/ui/menus/FPSDisplay.h"
#include "game/ui/menus/FortuneWheel.h"
#include "game/ui/menus/GiftPanelModule.h"
#include "game/ui/menus/LabelShadow.h"
#include "game/ui/menus/LeaderBoard.h"
#include "game/ui/menus/LevelItem.h"
#include "game/ui/menus/LevelSelectMapPanel.h"
#include "game/ui/menus/LevelSelectorInfo.h"
#include "game/ui/menus/MenuManager.h"
#include "game/ui/menus/RandomPreview.h"
#include "game/ui/menus/RatioChecker.h"
#include "game/ui/menus/SceneLoading.h"
#include "game/ui/menus/SettingsPanel.h"
#include "game/ui/menus/ShopPanel.h"
#include "game/ui/menus/SkinCollectionPanel.h"
#include "game/ui/menus/Stars.h"
#include "game/ui/menus/TerminatePanel.h"
#include "game/ui/menus/Tutorial.h"
#include "game/ui/menus/TutorialServices.h"
#include "game/ui/menus/UIModelView.h"
#include "game/ui/menus/UIPlayer.h"
#include "game/ui/menus/UIScrollToRect.h"

namespace Tavro {

// Tells the component registry about the menu screens, pairing a kind name with a C++ type and
// field names with member pointers. Feature helpers and start hooks go first, then the kinds
// listed here, with MenuManager at the end serving as the mark that the whole pass has run. Panels
// that name APanel as their base rely on that kind being registered beforehand. A member pointer
// follows a rename or fails to compile, but the string beside it does not, so the two have to be
// kept in step by hand. Members named here must also be public, because this is a free function.
void RegisterMenuKinds() {
  using eng::ComponentRegistry;
  // MenuManager is the last kind registered below, so finding it means an earlier call got through
  // the full list, and a repeated call does nothing. Keep that registration last and under this
  // name, or change the check with it.
  if (ComponentRegistry::Find("MenuManager")) return;
  // These helpers register their own features' kinds, so a new gift, shop, booster, wheel or skin
  // component belongs in its helper rather than in the list below.
  RegisterGiftKinds();
  TutorialServices::RegisterStartHook();
  RegisterShopKinds();
  RegisterBoosterKinds();
  RegisterFortuneWheelKinds();
  RegisterSkinKinds();
  // Installs the start hook only; the component kind itself is registered separately further down,
  // and both calls are needed.
  FPSDisplay::RegisterStartHook();
  // Goes in through a state hook instead of Register, so it has no field list here.
  eng::RegisterStateHook<RandomPreview>("RandomPreview");
  // Registered without a Base<APanel> call, unlike the settings, map and level info panels, so
  // just the two fields named here are declared for it.
  ComponentRegistry::Register<TerminatePanel>("TerminatePanel")
      .Field("owner", &TerminatePanel::owner)
      .Field("allowTouchBack", &TerminatePanel::allowTouchBack);
  // Base<APanel> ties this kind to the one registered for APanel, which is why the panel
  // framework's kinds have to come first. The fields below are those the class adds.
  ComponentRegistry::Register<SettingsPanel>("SettingsPanel")
      .Base<APanel>()
      .Field("_version", &SettingsPanel::_version)
      .Field("_toggleMusic", &SettingsPanel::_toggleMusic)
      .Field("_toggleAudio", &SettingsPanel::_toggleAudio)
      .Field("_toggleVibration", &SettingsPanel::_toggleVibration)
      .Field("consentButton", &SettingsPanel::consentButton)
      .Field("closeButton", &SettingsPanel::closeButton);
  ComponentRegistry::Register<Tutorial>("Tutorial")
      .Field("_txtDesc", &Tutorial::_txtDesc)
      .Field("descBox", &Tutorial::descBox)
      .Field("_verifyObject", &Tutorial::_verifyObject)
      .Field("StepObjects", &Tutorial::StepObjects);
  ComponentRegistry::Register<RatioChecker>("RatioChecker").Field("scaler", &RatioChecker::scaler);
  ComponentRegistry::Register<FPSDisplay>("FPSDisplay");
  ComponentRegistry::Register<ButtonsNotify>("ButtonsNotify")
      .Field("skinNotify", &ButtonsNotify::skinNotify)
      .Field("spinNotify", &ButtonsNotify::spinNotify)
      .Field("shopNotify", &ButtonsNotify::shopNotify)
      .Field("giftNotify", &ButtonsNotify::giftNotify);
  // The row kind is separate from the board kind that follows; the board refers to its rows
  // through `leaderBoardItems`.
  ComponentRegistry::Register<LeaderBoardItem>("LeaderBoardItem")
      .Field("avatar", &LeaderBoardItem::avatar)
      .Field("textRank", &LeaderBoardItem::textRank)
      .Field("textName", &LeaderBoardItem::textName)
      .Field("textScore", &LeaderBoardItem::textScore)
      .Field("bg", &LeaderBoardItem::bg)
      .Field("highlight", &LeaderBoardItem::highlight);
  ComponentRegistry::Register<LeaderBoard>("LeaderBoard")
      .Field("goScrollView", &LeaderBoard::goScrollView)
      .Field("leaderBoardItems", &LeaderBoard::leaderBoardItems)
      .Field("textLoading", &LeaderBoard::textLoading);
  ComponentRegistry::Register<SceneLoading>("SceneLoading")
      .Field("_scene", &SceneLoading::_scene)
      .Field("_fakeLoading", &SceneLoading::_fakeLoading)
      .Field("_fakeTime", &SceneLoading::_fakeTime)
      .Field("progressFill", &SceneLoading::progressFill)
      .Field("progressLabel", &SceneLoading::progressLabel);
  ComponentRegistry::Register<LabelShadow>("LabelShadow").Field("source", &LabelShadow::source);
  ComponentRegistry::Register<Stars>("Stars").Field("goActive", &Stars::goActive);
  ComponentRegistry::Register<LevelItem>("LevelItem")
      .Field("unlockSprite", &LevelItem::unlockSprite)
      .Field("stars", &LevelItem::stars)
      .Field("goldStar", &LevelItem::goldStar)
      .Field("txtLevel", &LevelItem::txtLevel)
      .Field("lockIcon", &LevelItem::lockIcon);
  // The spelling "scollview" matches the member. Correcting the string alone would change the
  // field name that data must use.
  ComponentRegistry::Register<UIScrollToRect>("UIScrollToRect")
      .Field("scrollSpeed", &UIScrollToRect::scrollSpeed)
      .Field("offsetScroll", &UIScrollToRect::offsetScroll)
      .Field("content", &UIScrollToRect::content)
      .Field("scollview", &UIScrollToRect::scollview)
      .Field("scrollToSelection", &UIScrollToRect::scrollToSelection)
      .Field("scrollWindow", &UIScrollToRect::scrollWindow);
  // `levels` and `itemTemplate` are alternatives: the template and the four path numbers matter
  // only when `levels` is empty. PlaceLevels reads them during Awake, so values assigned later do
  // not move buttons already placed.
  ComponentRegistry::Register<LevelSelectMapPanel>("LevelSelectMapPanel")
      .Base<APanel>()
      .Field("levels", &LevelSelectMapPanel::levels)
      .Field("_scrollToRect", &LevelSelectMapPanel::_scrollToRect)
      .Field("_textStar", &LevelSelectMapPanel::_textStar)
      .Field("itemTemplate", &LevelSelectMapPanel::itemTemplate)
      .Field("startX", &LevelSelectMapPanel::startX)
      .Field("spacing", &LevelSelectMapPanel::spacing)
      .Field("amplitude", &LevelSelectMapPanel::amplitude)
      .Field("wave", &LevelSelectMapPanel::wave)
      .Field("closeButton", &LevelSelectMapPanel::closeButton)
      .Field("shopButton", &LevelSelectMapPanel::shopButton)
      .Field("wheelButton", &LevelSelectMapPanel::wheelButton);
  // `_level` and `_loading` are left out because they are run-time state: UpdateUI sets the first
  // and Play the second. `_loading` is private and could not be named here anyway.
  ComponentRegistry::Register<LevelSelectorInfo>("LevelSelectorInfo")
      .Base<APanel>()
      .Field("stars", &LevelSelectorInfo::stars)
      .Field("textLevel", &LevelSelectorInfo::textLevel)
      .Field("leaderBoard", &LevelSelectorInfo::leaderBoard)
      .Field("boosters", &LevelSelectorInfo::boosters)
      .Field("playButton", &LevelSelectorInfo::playButton)
      .Field("closeButton", &LevelSelectorInfo::closeButton);
  // `idleFps` and `poseSeconds` are registered next to the object references, so a field need not
  // be a reference to another object.
  ComponentRegistry::Register<UIPlayer>("UIPlayer")
      .Field("skinnedMesh", &UIPlayer::skinnedMesh)
      .Field("goStand", &UIPlayer::goStand)
      .Field("idleFps", &UIPlayer::idleFps)
      .Field("poseSeconds", &UIPlayer::poseSeconds);
  ComponentRegistry::Register<UIModelView>("UIModelView")
      .Field("modelTemplate", &UIModelView::modelTemplate)
      .Field("group", &UIModelView::group);
  ComponentRegistry::Register<DragRotateModelView>("DragRotateModelView")
      .Field("initRotation", &DragRotateModelView::initRotation)
      .Field("rotationVelocity", &DragRotateModelView::rotationVelocity);
  // Only the references to labels, buttons and views are listed. The three skin ids keep their
  // in-class defaults until the menu's routine runs, and `openLevelSelectPanel` is static, so it
  // belongs to no single instance. This must stay the last registration for the check at the top
  // to mean a finished pass.
  ComponentRegistry::Register<MenuManager>("MenuManager")
      .Field("_coinText", &MenuManager::_coinText)
      .Field("_modelView", &MenuManager::_modelView)
      .Field("_trySkinButton", &MenuManager::_trySkinButton)
      .Field("_skinName", &MenuManager::_skinName)
      .Field("_lockBadge", &MenuManager::_lockBadge)
      .Field("playButton", &MenuManager::playButton)
      .Field("nextSkinButton", &MenuManager::nextSkinButton)
      .Field("previousSkinButton", &MenuManager::previousSkinButton)
      .Field("shopButton", &MenuManager::shopButton)
      .Field("wheelButton", &MenuManager::wheelButton)
      .Field("settingsButton", &MenuManager::settingsButton)
      .Field("skinsButton", &MenuManager::skinsButton)
      .Field("giftButton", &MenuManager::giftButton);
}

}  // namespace Tavro
