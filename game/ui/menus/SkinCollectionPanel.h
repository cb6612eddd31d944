// SkinCollectionPanel and SkinSlot: the skin screen ("SkinCollectionPanel"): every skin of the skin
// sheet in a horizontal recycling list, the chosen one on the turnable model view, and the unlock
// routes (stars won, watched rewarded ads, coins). Depends on APanel, UIModelView, GameDataHandler,
// DesignSheets, AdService and engine/ui.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingScroller.h"
#include "engine/ui/Text.h"
#include "game/data/DesignSheets.h"
#include "game/ui/hud/APanel.h"
#include "game/ui/menus/UIModelView.h"

namespace Tavro {

/// One cell of the skin list. A cell is reused for other skins as the list scrolls: every binding
/// starts from SetData. An ad's reward counts for the skin it was asked for, even when the cell shows
/// another skin by the time the video ends. Main thread only.
class SkinSlot : public eng::Component {
 public:
  std::string KindName() const override { return "SkinSlot"; }

  static constexpr const char* kAdPlacement = "SkinSlot";
  static constexpr const char* kUnlockedMessage = "Skin {0}";
  static constexpr const char* kUnlockedHighlight = "Unlocked";
  static constexpr const char* kNotEnoughMessage = "{0} is not enough";
  static constexpr const char* kCoinHighlight = "<sprite=1>  ";
  static constexpr const char* kMoreStarsMessage = "Get more {0} by playing new levels";
  static constexpr const char* kStarHighlight = "<sprite=2>  ";

  eng::Ref<eng::Image> icon;
  eng::Ref<eng::Text> _textName;
  eng::Ref<eng::GameObject> highLight;
  eng::Ref<eng::GameObject> lockIcon;
  eng::Ref<eng::Button> adsButton;
  eng::Ref<eng::Text> adsText;
  eng::Ref<eng::Button> resourceButton;
  eng::Ref<eng::Text> resourceText;
  /// The whole cell: a tap chooses the skin.
  eng::Ref<eng::Button> cellButton;

  int _skinId = -1;
  bool _isUnlock = false;
  /// The skin unlocks by ads or coins (otherwise by stars).
  bool _isAdsType = false;
  std::function<void()> onSlotClick;

  void Awake() override;

  /// Binds the cell to a skin: name, picture, lock, highlight, buttons.
  void SetData(int skinId, bool isSelect, std::function<void()> onSlotClick);
  /// The buttons of the skin's unlock route; a star skin whose need is met unlocks here.
  void BindData(int skinId);
  static bool IsUnlock(int skinId);
  /// The icon sprite of a skin.
  static std::string IconOf(int skinId);

  /// The ad button: a rewarded ad whose completion counts one ad for this skin.
  void WatchAds();
  /// The ad's reward for the bound skin.
  void OnSuccess();
  /// The price button: coins for an ads skin, a hint for a star skin.
  void ResourceButton();
  void NotifyMessage(const std::string& message, const std::string& highlight);

 private:
  void CountAd(int skinId);
  void ShowUnlocked();
  bool _adRunning = false;
};

/// The skin screen; also the list's data source. Choosing an unlocked skin makes it the current
/// skin at once (the menu's carousel follows); a locked one is only shown on the model. Main thread
/// only.
class SkinCollectionPanel : public APanel, public eng::IRecyclingScrollerDataSource {
 public:
  std::string KindName() const override { return "SkinCollectionPanel"; }

  eng::Ref<DragRotateModelView> uiObjectView;
  eng::Ref<eng::Text> txtStars;
  eng::Ref<eng::RecyclingScroller> _scroller;
  /// The cell template (an inactive child carrying a SkinSlot).
  eng::Ref<eng::GameObject> cellViewTemplate;
  eng::Ref<eng::Button> closeButton;

  /// The skin sheet rows in display order.
  std::vector<SkinSheet> _allSkin;
  int _selectedIdx = -1;

  /// Becomes the list's data source and orders the skins.
  void Awake() override;
  /// Raises openEvent, then ReloadView and UpdateStarsView.
  void OnEnable() override;
  /// Stores the collection (with the ad counts of this visit).
  void OnDisable() override;

  /// Hides the banner; two frames later selects the current skin.
  void ReloadView();
  void UpdateStarsView();
  void SelectSkin(int idx);

  /// Display order: most stars needed first, then fewer ads, then cheaper.
  static std::vector<SkinSheet> DisplayOrder();
  /// The list position of a skin id, -1 when absent.
  int IndexOf(int skinId) const;

  int GetNumberOfCells(eng::RecyclingScroller& scroller) override;
  float GetCellViewSize(eng::RecyclingScroller& scroller, int dataIndex) override;
  eng::GameObject* GetCellView(eng::RecyclingScroller& scroller, int dataIndex, int cellIndex) override;

 private:
  eng::Routine SelectCurrentLater();
};

/// Registers the skin screen's component kinds (part of the menu kinds).
void RegisterSkinKinds();

}  // namespace Tavro
