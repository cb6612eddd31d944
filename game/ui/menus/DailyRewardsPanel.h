// DailyRewardsPanel: the daily calendar's screen ("DailyRewardsPanel"): seven day cells, the claim
// button and a line saying when the next reward comes. Depends on APanel, DailyRewards, engine/ui.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/hud/APanel.h"
#include "game/ui/menus/DailyRewards.h"

namespace Tavro {

/// Main thread only.
class DailyRewardsPanel : public APanel {
 public:
  std::string KindName() const override { return "DailyRewardsPanel"; }

  static constexpr const char* kReadyText = "Claim the reward of day {0}!";
  static constexpr const char* kWaitText = "Come back tomorrow for day {0}!";

  eng::Ref<DailyRewards> dailyRewards;
  /// One cell per day; each has the children "Amount" (label), "Today" (highlight) and "Claimed".
  std::vector<eng::Ref<eng::GameObject>> dayCells;
  eng::Ref<eng::Button> claimButton;
  eng::Ref<eng::Button> closeButton;
  eng::Ref<eng::Text> textStatus;
  /// The coin icon the claimed coins fly to.
  eng::Ref<eng::Image> targetCoin;

  void Awake() override;
  /// Shows the calendar as stored now, then raises openEvent.
  void OnEnable() override;
  /// Claims today (once: a second tap finds the day taken), then flies the coins. Returns the day.
  int ClaimToday();
  /// Fills the cells, the claim button and the status line from the calendar.
  void Refresh();
};

}  // namespace Tavro
