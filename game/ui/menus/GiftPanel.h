// GiftPanel: the gift track of the menu ("GiftPanel"): a fixed row of gifts from the gift sheet, taken
// one after another, each for one watched rewarded ad; it also leads to the daily calendar.
// Depends on APanel, GiftSlot, game/data (gift record, stocks, sheets) and AdService.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/hud/APanel.h"
#include "game/ui/menus/GiftSlot.h"

namespace Tavro {

/// Main thread only.
class GiftPanel : public APanel {
 public:
  std::string KindName() const override { return "GiftPanel"; }

  static constexpr const char* kAdPlacement = "WatchAds";
  static constexpr const char* kBannerPlacement = "GiftPanel";
  /// Seconds a stock label counts up over.
  static constexpr float kCountUpSeconds = 2.0f;

  /// One slot per gift-sheet row, in order.
  std::vector<eng::Ref<GiftSlot>> slots;
  eng::Ref<eng::Button> adsButton;
  /// Shown once every gift is taken.
  eng::Ref<eng::GameObject> noteEnd;
  eng::Ref<eng::Text> textFireball;
  eng::Ref<eng::Text> textMushroom;
  eng::Ref<eng::Image> targetFireball;
  eng::Ref<eng::Image> targetMushroom;
  /// Where coin gifts fly to, and the coin total beside it.
  eng::Ref<eng::Image> targetCoin;
  eng::Ref<eng::Text> textCoin;
  eng::Ref<eng::Button> closeButton;
  /// Opens the daily calendar ("DailyRewardsPanel"), shown when the build has it.
  eng::Ref<eng::Button> dailyButton;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Fills the slots from the sheet and the saved position on the track.
  void Init();
  /// Plays the rewarded ad; its completion takes the next gift once.
  void WatchAds();
  /// Takes the next gift: stored before its icons fly. Nothing once every gift is taken.
  void OnSuccess();
  /// Grants gift-sheet row `giftId` and flies its icons from its slot.
  void Reward(int giftId);
  void UpdateBomb(int change);
  void UpdateMushroom(int change);

 private:
  void ShowEnd(bool ended);
  eng::Vec3 SlotPosition(int index) const;
};

}  // namespace Tavro
