// MenuManager: the menu scene's controller: the coin label, the skin carousel with its ad-paid trial,
// and the buttons that open the menu panels. Depends on the panels, UIModelView, game/data, game/ads
// and the SDK (start-up retry, scene-change logging).
#pragma once

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/menus/UIModelView.h"

namespace Tavro {

/// One per menu scene. Main thread only.
class MenuManager : public eng::Component {
 public:
  std::string KindName() const override { return "MenuManager"; }
  /// Retries the SDK's start-up, binds the buttons (hiding those whose panel does not exist).
  void Awake() override;
  /// Starts the menu start-up routine.
  void Start() override;
  void OnDestroy() override;

  /// Set before the "Loading" scene by the level's home operations: the next menu opens the level map.
  static inline bool openLevelSelectPanel = false;

  eng::Ref<eng::Text> _coinText;
  eng::Ref<UIModelView> _modelView;
  eng::Ref<eng::Button> _trySkinButton;
  /// The shown skin's name and, for a locked skin, the padlock badge.
  eng::Ref<eng::Text> _skinName;
  eng::Ref<eng::GameObject> _lockBadge;

  eng::Ref<eng::Button> playButton;
  eng::Ref<eng::Button> nextSkinButton;
  eng::Ref<eng::Button> previousSkinButton;
  /// Buttons of the other menu panels; each shows only when its panel is part of the build.
  eng::Ref<eng::Button> shopButton;
  eng::Ref<eng::Button> wheelButton;
  eng::Ref<eng::Button> settingsButton;
  eng::Ref<eng::Button> skinsButton;
  eng::Ref<eng::Button> giftButton;

  int _currentSkin = 0;
  int _temporarySkinID = -1;
  int _selectedSkin = 0;

  /// Tap sound, the carousel's choice handed on, the level map opened.
  void OpenLevelSelect();
  void OpenShop();
  void OpenFortuneWheel();
  void OpenSettings();

  void NextSkin();
  void PreviousSkin();
  void ChangeSkin(int skinId);
  /// A rewarded ad ("AdsTrySkin") grants the shown locked skin for one level.
  void WatchAdsTrySkin();
  /// Makes the shown skin current when it is owned, and hands the choice and the trial to the level.
  void SaveSelectedSkin();
  /// `coin` > 0 counts the label up to the total over 2 s; otherwise it shows the total at once.
  void UpdateCoin(int coin);
  void NotifyMessage(const std::string& message, const std::string& highlight);
  void SetEnableUIObject(bool enable);

  /// The try button: hidden for an owned skin, otherwise shown unless the skin's trial was bought.
  void ActiveTrySkinButton();

 private:
  eng::Routine StartRoutine();
  void ShowSkin(int skinId);
  void ShowSkinFacts();
};

}  // namespace Tavro
