// The daily calendar: one claim per local day, the streak, a clock moved forward and back, stored
// state read back and damaged, the payout committed with the claim, and the screen's claim button.
#include <chrono>

#include "engine/core/GameObject.h"
#include "engine/store/StoredSettings.h"
#include "engine/ui/UISystem.h"
#include "game/data/GameSaver.h"
#include "game/ui/menus/DailyRewards.h"
#include "game/ui/menus/DailyRewardsIntegration.h"
#include "game/ui/menus/DailyRewardsPanel.h"
#include "tests/game/ui/menus/MenusTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

// The tests drive the calendar with a fake day number instead of the system clock: changing the
// fixture's day is all it takes to move to another date. A claim goes from the calendar to the
// payout component beside it, which adds the coins, while the streak day, its date and the total
// go to the stored settings. The last tests check the real conversion from time to local day and
// the screen built on the calendar.
class Daily : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // The lambda reads the field at every call, so a test that changes it needs no new source.
    DailyRewards::SetTodaySource([this] { return today; });
  }
  void TearDown() override {
    // The source holds a pointer to this fixture, so it must be removed before the fixture is
    // gone.
    DailyRewards::SetTodaySource({});
    MenuTest::TearDown();
  }
  // Every call builds a new calendar with its own payout, which lets a test check what a second
  // one reads back from the store.
  DailyRewards* MakeCalendar() {
    auto* go = eng::GameObject::Create("Daily");
    auto* calendar = go->AddComponent<DailyRewards>();
    go->AddComponent<IntegrationDailyRewards>();
    Frames(1);  // the payout subscribes before its first frame
    return calendar;
  }
  int today = 20000;
};

TEST_F(Daily, ClaimsFollowTheCalendarAndItsClock) {
  struct Step {
    int day;      // local day number of the tap
    int claimed;  // streak day paid, 0 = nothing
    const char* why;
  };
  // The steps share one calendar, so their order matters. The claim on 20100 becomes the last
  // claimed date, which is why 20003 and 20099 pay nothing although neither was claimed before.
  // 20101 follows it directly and gives day 2; 20102 is skipped, so 20103 starts at 1 again.
  const Step steps[] = {
      {20000, 1, "first claim ever"},
      {20000, 0, "second tap the same day"},
      {20001, 2, "next day continues the streak"},
      {19990, 0, "clock set back ten days"},
      {20001, 0, "clock back to a day already claimed"},
      {20002, 3, "the day after the last claim"},
      {20100, 1, "clock moved far forward: the gap starts the streak again ..."},
      {20003, 0, "... and setting it right again grants nothing"},
      {20099, 0, "a day before the forward claim"},
      {20101, 2, "the day after the forward claim"},
      {20103, 1, "a missed day starts the streak again"},
  };
  DailyRewards* calendar = MakeCalendar();
  for (const Step& s : steps) {
    today = s.day;
    EXPECT_EQ(calendar->Claim(), s.claimed) << s.why << " (day " << s.day << ")";
  }
}

TEST_F(Daily, TheStreakWrapsAfterTheSeventhDayAndPaysEachDay) {
  DailyRewards* calendar = MakeCalendar();
  const int coins = data->GetCoin();
  int paid = 0;
  for (int i = 0; i < 8; ++i) {
    today = 30000 + i;
    EXPECT_TRUE(calendar->CanClaim());
    const int day = calendar->Claim();
    // The seventh claim (i = 6) gives day 7 and the eighth (i = 7) gives day 1.
    EXPECT_EQ(day, i % 7 + 1);
    paid += calendar->GetReward(day);
    EXPECT_EQ(calendar->ClaimedDays(), day);
    EXPECT_FALSE(calendar->CanClaim());
  }
  EXPECT_EQ(calendar->GetReward(7), 120);
  EXPECT_EQ(data->GetCoin(), coins + paid);
  EXPECT_EQ(eng::StoredSettings::GetInt(StoredKeys::kDailyRewardTotal, 0), paid);
}

TEST_F(Daily, AClaimIsCommittedBeforeItReturnsAndReadBackByANewCalendar) {
  // A total that is not zero shows that the claim adds to it: 40 plus the 25 of day 1 makes 65.
  eng::StoredSettings::SetInt(StoredKeys::kDailyRewardTotal, 40);
  const int coins = data->GetCoin();
  DailyRewards* calendar = MakeCalendar();
  ASSERT_EQ(calendar->Claim(), 1);
  // Checked before the store is closed, so whatever closing does cannot hide a claim left
  // uncommitted.
  EXPECT_FALSE(eng::StoredSettings::HasUnsavedChanges()) << "coins, total and date committed at once";
  // What the store holds after reopening is what a killed process would find.
  eng::StoredSettings::Close();
  eng::StoredSettings::Open((dir / "settings.db").string());
  EXPECT_EQ(eng::StoredSettings::GetInt(StoredKeys::kDailyRewardTotal, 0), 40 + 25);
  EXPECT_EQ(eng::StoredSettings::GetInt(DailyRewards::kLastRewardKey, 0), 1);
  EXPECT_EQ(eng::StoredSettings::GetInt(DailyRewards::kLastRewardTimeKey, 0), today);
  EXPECT_NE(eng::StoredSettings::GetString(StoredKeys::kResource).find("\"coin\":" + std::to_string(coins + 25)),
            std::string::npos);
  DailyRewards* again = MakeCalendar();
  EXPECT_FALSE(again->CanClaim());
  EXPECT_EQ(again->Claim(), 0);
  ++today;
  EXPECT_EQ(again->CurrentDay(), 2);
}

TEST_F(Daily, ADamagedStoredDayStillBlocksItsDateAndRestartsTheStreak) {
  // No streak has a day 42, but the date beside it is valid. The date still blocks today's claim,
  // and tomorrow starts at day 1 instead of counting on from 42.
  eng::StoredSettings::SetInt(DailyRewards::kLastRewardKey, 42);
  eng::StoredSettings::SetInt(DailyRewards::kLastRewardTimeKey, today);
  DailyRewards* calendar = MakeCalendar();
  EXPECT_EQ(calendar->Claim(), 0);
  ++today;
  EXPECT_EQ(calendar->Claim(), 1);
}

TEST_F(Daily, LocalDaysChangeAtMidnightNotEvery24HoursOfUse) {
  using namespace std::chrono;
  std::tm noon{};
  // tm_year counts from 1900 and tm_mon from 0, so this is 14 March; the -1 below lets mktime work
  // out daylight saving time.
  noon.tm_year = 2026 - 1900;
  noon.tm_mon = 2;
  noon.tm_mday = 14;
  noon.tm_hour = 12;
  noon.tm_isdst = -1;
  const auto t = system_clock::from_time_t(std::mktime(&noon));
  const int day = DailyRewards::LocalDayNumber(t);
  // From noon, 11 hours either way reach 23:00 and 01:00 of the same date, while 13 hours cross
  // midnight into the next or previous one.
  EXPECT_EQ(DailyRewards::LocalDayNumber(t + hours(11)), day);
  EXPECT_EQ(DailyRewards::LocalDayNumber(t - hours(11)), day);
  EXPECT_EQ(DailyRewards::LocalDayNumber(t + hours(13)), day + 1);
  EXPECT_EQ(DailyRewards::LocalDayNumber(t - hours(13)), day - 1);
  EXPECT_EQ(DailyRewards::LocalDayNumber(t + hours(24 * 365)), day + 365);  // 2026-27: no leap day
}

TEST_F(Daily, TheScreenPaysOneClaimForADoubleTapAndShowsTheDayTaken) {
  LoadScene("Menu", 4);
  PanelManager* panels = PanelManager::Instance();
  ASSERT_NE(panels, nullptr);
  auto* panel = dynamic_cast<DailyRewardsPanel*>(panels->OpenPanel("DailyRewardsPanel"));
  ASSERT_NE(panel, nullptr);
  Frames(2);
  ASSERT_EQ(panel->dayCells.size(), 7u);
  EXPECT_TRUE(panel->claimButton->interactable);
  EXPECT_EQ(panel->textStatus->text, "Claim the reward of day 1!");
  const int coins = data->GetCoin();
  const std::string claim = "Canvas/Panels/DailyRewardsPanel/Window/Claim";
  EXPECT_TRUE(eng::UISystem::Current()->Click(claim).ok);
  // The result is left unchecked: whether the click is taken or refused, the coins may rise by 25
  // only once.
  eng::UISystem::Current()->Click(claim);  // the second tap finds the day taken
  Frames(2);
  EXPECT_EQ(data->GetCoin(), coins + 25);
  EXPECT_FALSE(panel->claimButton->interactable);
  EXPECT_EQ(panel->textStatus->text, "Come back tomorrow for day 2!");
  // Cells count from 0, so cell 0 is day 1, now marked as claimed, and cell 1 is day 2.
  EXPECT_TRUE(panel->dayCells[0]->transform()->Find("Claimed")->gameObject()->activeSelf());
  EXPECT_FALSE(panel->dayCells[1]->transform()->Find("Claimed")->gameObject()->activeSelf());
  // The next day the reopened screen offers day 2.
  panel->Close();
  // The date moves while the panel is closed, so the new offer has to come from reopening it.
  ++today;
  panels->OpenPanel("DailyRewardsPanel");
  EXPECT_TRUE(panel->claimButton->interactable);
  EXPECT_TRUE(panel->dayCells[1]->transform()->Find("Today")->gameObject()->activeSelf());
  EXPECT_EQ(panel->textStatus->text, "Claim the reward of day 2!");
}

}  // namespace
}  // namespace Testing
