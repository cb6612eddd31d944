// The daily calendar's screen.
#include "game/ui/menus/DailyRewardsPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/ui/feedback/AudioWrapper.h"
#include "game/ui/feedback/ResourceFlyManager.h"

namespace Tavro {

namespace {
// Draws the daily calendar and handles its claim button. Refresh rebuilds the cells, button and
// status line from the calendar's answers, both on enabling and after a claim. ClaimToday lets the
// calendar store the claim first, then plays the sound, redraws and sends coins flying from the
// claimed cell.
std::string WithDay(const char* format, int day) {
  std::string s = format;
  const auto at = s.find("{0}");
  if (at != std::string::npos) s.replace(at, 3, std::to_string(day));
  return s;
}

void ShowChild(eng::GameObject* cell, const char* name, bool show) {
  // A cell that lacks the named child is left as it is.
  if (eng::Transform* t = cell->transform()->Find(name)) t->gameObject()->SetActive(show);
}
}  // namespace

void DailyRewardsPanel::Awake() {
  // Falls back to a calendar on the same object when none was assigned.
  if (!dailyRewards) dailyRewards = gameObject()->GetComponent<DailyRewards>();
  if (claimButton) claimButton->onClick.Add(this, [this] { ClaimToday(); });
  if (closeButton)
    closeButton->onClick.Add(this, [this] {
      AudioWrapper::Instance()->PlaySFX(SFX::Tap);
      Close();
    });
}

void DailyRewardsPanel::OnEnable() {
  // Runs before the base activation, so the content is current when the panel is announced as
  // open.
  Refresh();
  APanel::OnEnable();
}

void DailyRewardsPanel::Refresh() {
  if (!dailyRewards) return;
  const bool ready = dailyRewards->CanClaim();
  const int claimed = dailyRewards->ClaimedDays();
  const int current = dailyRewards->CurrentDay();
  // The day the next claim pays: today's when it is open, else tomorrow's.
  const int next = ready ? current : current % DailyRewards::kDays + 1;
  for (std::size_t i = 0; i < dayCells.size(); ++i) {
    eng::GameObject* cell = dayCells[i].get();
    if (!cell) continue;
    const int day = static_cast<int>(i) + 1;
    if (eng::Transform* t = cell->transform()->Find("Amount"))
      if (auto* label = t->gameObject()->GetComponent<eng::Text>())
        label->text = std::to_string(dailyRewards->GetReward(day));
    ShowChild(cell, "Claimed", day <= claimed);
    // Nothing is highlighted once today is claimed; its cell shows as claimed instead.
    ShowChild(cell, "Today", ready && day == current);
  }
  if (claimButton) claimButton->interactable = ready;
  if (textStatus) textStatus->text = WithDay(ready ? kReadyText : kWaitText, next);
}

int DailyRewardsPanel::ClaimToday() {
  if (!dailyRewards) return 0;
  const int day = dailyRewards->Claim();  // stored and committed before anything is shown
  // Zero means today was already taken, so there is no sound and no coin flight.
  if (day == 0) return 0;
  AudioWrapper::Instance()->PlaySFX(SFX::EatCoin);
  Refresh();
  const std::size_t i = static_cast<std::size_t>(day - 1);
  if (i < dayCells.size() && dayCells[i] && targetCoin)
    if (ResourceFlyManager* fly = ResourceFlyManager::TryInstance())
      fly->SpawnResource(ResourceFlyManager::kCoin, dailyRewards->GetReward(day) / 10,
                         dayCells[i]->transform()->position(), targetCoin.get());
  return day;
}

}  // namespace Tavro
