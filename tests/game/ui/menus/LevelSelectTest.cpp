// The level map and the level info panel: open and closed levels, stars, the bounce, the scroll to
// the current level, the title, and play.
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/menus/LevelItem.h"
#include "game/ui/menus/LevelSelectMapPanel.h"
#include "game/ui/menus/LevelSelectorInfo.h"
#include "game/world/LevelList.h"
#include "tests/game/ui/menus/MenusTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

class LevelMap : public MenuTest {
 protected:
  /// The menu scene with its level map open, built and scrolled for `frames` frames.
  LevelSelectMapPanel* OpenMap(int frames = 4) {
    LoadScene("Menu");
    auto* map = dynamic_cast<LevelSelectMapPanel*>(PanelManager::Instance()->OpenPanel("LevelSelectMapPanel"));
    Frames(frames);
    return map;
  }
  static bool Bouncing(LevelItem* item) {
    return eng::Tweens::IsTweeningTarget(item->GetComponent<eng::RectTransform>());
  }
};

TEST_F(LevelMap, TitlesCountFiftyLevelsAWorldFromOne) {
  const std::pair<int, const char*> cases[] = {
      {0, "World 1 - 1"}, {1, "World 1 - 2"}, {49, "World 1 - 50"}, {50, "World 2 - 1"}, {79, "World 2 - 30"}};
  for (auto [level, title] : cases) EXPECT_EQ(LevelSelectorInfo::Title(level), title);
}

TEST_F(LevelMap, ReachedLevelsWithASceneAreOpenTheRestClosedAndUncounted) {
  ShipLevelsBelow(3);
  int shipped = 0;  // levels 0 .. shipped - 1 have a scene
  while (LevelExists(shipped)) ++shipped;
  ASSERT_EQ(shipped, 3);
  ASSERT_LT(shipped + 6, 80);
  const int closed = shipped;  // reached but without a scene: closed on the map, its stars still count
  data->progress().OpenLevel(closed + 1);
  data->SetStarsAtLevel(0, 3);
  data->SetStarsAtLevel(1, 3);
  data->SetStarsAtLevel(closed, 2);
  data->SetStarsAtLevel(closed + 6, 3);  // not reached: not counted
  LevelSelectMapPanel* map = OpenMap();
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(map->levels.size(), 80u);
  for (int l = 0; l < shipped; ++l) EXPECT_TRUE(map->levels[l]->unlocked()) << l;
  for (int l : {closed, closed + 1, closed + 2, 79}) EXPECT_FALSE(map->levels[l]->unlocked()) << l;
  EXPECT_EQ(map->_textStar->text, "8/240");
  EXPECT_FALSE(map->levels[closed]->txtLevel->gameObject()->activeSelf()) << "a closed level shows no number";
  EXPECT_TRUE(map->levels[closed]->lockIcon->activeSelf());
  EXPECT_EQ(map->levels[1]->txtLevel->text, "2");
  EXPECT_EQ(map->levels[0]->stars[2]->sprite, map->levels[0]->goldStar);
  EXPECT_NE(map->levels[2]->stars[0]->sprite, map->levels[2]->goldStar) << "no stars won, no gold star";

  map->levels[closed]->Select();  // a closed level, e.g. one without a scene, ignores taps
  Frames(1);
  EXPECT_FALSE(PanelManager::Instance()->IsPanelActive("LevelSelectorInfoPanel"));
  EXPECT_EQ(data->GetCurrentLevel(), 0);
}

TEST_F(LevelMap, SelectingMovesTheBounceAndOpensTheInfoPanel) {
  data->progress().OpenLevel(2);
  data->SetStarsAtLevel(1, 2);
  LevelSelectMapPanel* map = OpenMap();
  const int current = data->GetCurrentLevel();
  ASSERT_TRUE(Bouncing(map->levels[current].get()));
  map->levels[1]->Select();
  EXPECT_FALSE(Bouncing(map->levels[current].get())) << "the previous bounce stops";
  EXPECT_TRUE(Bouncing(map->levels[1].get()));
  EXPECT_EQ(data->GetCurrentLevel(), 1);
  auto* info = dynamic_cast<LevelSelectorInfo*>(PanelManager::Instance()->GetPanel("LevelSelectorInfoPanel"));
  ASSERT_TRUE(PanelManager::Instance()->IsPanelActive("LevelSelectorInfoPanel"));
  EXPECT_EQ(info->textLevel->text, "World 1 - 2");
  EXPECT_TRUE(info->stars->goActive[1]->activeSelf());
  EXPECT_FALSE(info->stars->goActive[2]->activeSelf());
}

TEST_F(LevelMap, PlayOfALevelWithoutASceneStaysOnTheMap) {
  ShipLevelsBelow(3);
  LoadScene("Menu");
  auto* info = dynamic_cast<LevelSelectorInfo*>(PanelManager::Instance()->OpenPanel("LevelSelectorInfoPanel"));
  info->UpdateUI(0, 12);
  info->Play();
  Frames(6);
  EXPECT_EQ(ActiveScene(), "Menu");
}

TEST_F(LevelMap, TheMapScrollsToTheCurrentLevelUntilThePlayerTouchesIt) {
  data->SelectLevel(40);
  LevelSelectMapPanel* map = OpenMap(2);
  auto* scroll = map->_scrollToRect->scollview.get();
  auto* view = scroll->GetComponent<eng::RectTransform>();
  auto centreX = [](eng::RectTransform* r) { return r->transform()->position().x; };
  Frames(120);
  EXPECT_GT(scroll->horizontalNormalizedPosition(), 0.3f);
  EXPECT_NEAR(centreX(map->levels[40]->GetComponent<eng::RectTransform>()), centreX(view), 120.0f)
      << "the current level comes to the middle of the map";

  // Back to the start, then a press: the scroll stays where the player left it.
  scroll->SetHorizontalNormalizedPosition(0.0f);
  eng::Input::Post({eng::InputEvent::Kind::PointerDown, "", {5, 5}, 0});
  eng::Input::Post({eng::InputEvent::Kind::PointerUp, "", {5, 5}, 0});
  Frames(60);
  EXPECT_TRUE(map->_scrollToRect->cancelled());
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace Testing
