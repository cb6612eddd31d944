// The panel registry: made once from its template, shown on top, never made by a query.
#include "tests/game/ui/hud/HudTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

// These tests pin down the registry's bookkeeping: a panel is made by the first successful
// opening, kept in the cache and reused afterwards. The order of the open names follows the
// drawing order, with the latest opened last.
class Panels : public HudTest {};

TEST_F(Panels, AQueryNeverMakesAPanel) {
  EXPECT_FALSE(registry->IsPanelActive("NotifyPanel"));
  EXPECT_TRUE(registry->panels.empty());
  EXPECT_EQ(registry->transform()->childCount(), 0);
}

TEST_F(Panels, OpeningAnOpenPanelRunsItsActivationOnceAndBringsItToTheTop) {
  APanel* notice = registry->OpenPanel("NotifyPanel");
  ASSERT_NE(notice, nullptr);
  int opened = 0;
  // Added after the first opening, so the count covers later activations only: 0 while the panel
  // stays open, 1 after it is closed and opened again.
  notice->openEvent.Add([&] { ++opened; });
  APanel* toast = registry->OpenPanel("NPCReward");
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(registry->OpenPanelNames(), (std::vector<std::string>{"NotifyPanel", "NPCReward"}));

  EXPECT_EQ(registry->OpenPanel("NotifyPanel"), notice);
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(registry->OpenPanelNames(), (std::vector<std::string>{"NPCReward", "NotifyPanel"}));
  // Still two children: reopening moved the existing notice instead of making another.
  EXPECT_EQ(registry->transform()->childCount(), 2);

  notice->Close();
  EXPECT_FALSE(registry->IsPanelActive("NotifyPanel"));
  registry->OpenPanel(notice);
  EXPECT_EQ(opened, 1);
}

TEST_F(Panels, AMissingTemplateGivesNullAndNothingCached) {
  EXPECT_EQ(registry->OpenPanel("NoSuchPanel"), nullptr);
  EXPECT_TRUE(registry->panels.empty());
}

TEST_F(Panels, TheLatestRegistryIsTheInstanceAndADestroyedOneIsForgotten) {
  EXPECT_EQ(PanelManager::Instance(), registry);
  eng::Destroy(registry->gameObject());
  Frames(1);
  EXPECT_EQ(PanelManager::Instance(), nullptr);
}

}  // namespace
}  // namespace Testing
