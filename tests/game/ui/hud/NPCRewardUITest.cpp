// The message toast: the highlight format, the shown duration, real-time hiding and the first timer.
#include "game/ui/hud/NPCRewardUI.h"

#include "tests/game/ui/hud/HudTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

// The format and duration rules are static functions, so plain tests call them without a scene.
// The toast and notice tests open their panels through the registry and then let real seconds
// pass, checking just before and just after the moment a panel should hide.
TEST(ToastFormat, TheHighlightIsPutInForZeroInOrange) {
  EXPECT_EQ(NPCRewardUI::ChangeContentFormat("You got {0} coins"), "You got <color=#FFB400>{0}</color> coins");
  EXPECT_EQ(NPCRewardUI::ChangeContentFormat("No value here"), "No value here");
}

TEST(ToastFormat, DurationsOutsideTheRangeShowForTwoSeconds) {
  // A duration outside 0.5 to 10 is replaced by 2, not moved to the nearest bound: 0.2 gives 2,
  // not 0.5. Both bounds themselves are kept.
  struct Case {
    float asked, shown;
  } cases[] = {{0.2f, 2}, {12, 2}, {0.5f, 0.5f}, {10, 10}, {3, 3}, {-1, 2}};
  for (auto c : cases) EXPECT_FLOAT_EQ(NPCRewardUI::ClampDuration(c.asked), c.shown) << c.asked;
}

class Toast : public HudTest {
 protected:
  NPCRewardUI* Open() { return dynamic_cast<NPCRewardUI*>(registry->OpenPanel("NPCReward")); }
};

TEST_F(Toast, NotifyMessageShowsTheTextWithItsHighlight) {
  NotifyMessage("You got {0} coins", "50");
  auto* toast = Open();
  ASSERT_NE(toast, nullptr);
  ASSERT_TRUE(toast->txtContent);
  EXPECT_EQ(toast->txtContent->text, "You got <color=#FFB400>50</color> coins");
  EXPECT_EQ(toast->txtContent->PlainText(), "You got 50 coins");
  NotifyMessage("Ads is not ready! Please wait.");
  EXPECT_EQ(toast->txtContent->text, "Ads is not ready! Please wait.");
}

TEST_F(Toast, HidesAfterItsDurationInRealSecondsEvenWhileTheGameIsFrozen) {
  // Both values lie outside the accepted range, so each toast lasts 2 s: still open at 1.9 s, gone
  // at 2.1 s.
  for (float asked : {0.2f, 12.0f}) {
    eng::Time::SetTimeScale(0);
    auto* toast = Open();
    toast->SetContent("Hello", asked, "");
    RealSeconds(1.9);
    EXPECT_TRUE(toast->IsOpen()) << asked;
    RealSeconds(0.2);
    EXPECT_FALSE(toast->IsOpen()) << asked;
  }
}

TEST_F(Toast, ASecondMessageKeepsTheFirstTimer) {
  auto* toast = Open();
  toast->SetContent("first", 2, "");
  RealSeconds(1.5);
  toast->SetContent("second", 2, "");
  EXPECT_EQ(toast->txtContent->text, "second");
  // This makes 2.1 s since the first message but only 0.6 s since the second, so a restarted timer
  // would still show the toast.
  RealSeconds(0.6);
  EXPECT_FALSE(toast->IsOpen());
}

TEST_F(Toast, NoticeHidesAfterThreeRealSecondsAndCountsAgainWhenReopened) {
  eng::Time::SetTimeScale(0);
  APanel* notice = registry->OpenPanel("NotifyPanel");
  ASSERT_NE(notice, nullptr);
  RealSeconds(2.9);
  EXPECT_TRUE(notice->IsOpen());
  RealSeconds(0.2);
  EXPECT_FALSE(notice->IsOpen());
  registry->OpenPanel(notice);
  RealSeconds(2.9);
  EXPECT_TRUE(notice->IsOpen());
}

}  // namespace
}  // namespace Testing
