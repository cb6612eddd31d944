// The loading screen: which scene it loads, the extra hold, and never an empty scene.
#include "game/ui/menus/SceneLoading.h"

#include "engine/core/Time.h"
#include "game/ui/menus/SceneNames.h"
#include "game/world/LevelList.h"
#include "tests/game/ui/menus/MenusTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

// Each test adds a SceneLoading to a fresh object, then ticks the world by hand and watches which
// scene becomes active. Loader fills the fields after AddComponent and before the first tick, so
// these values count only if the component reads them once frames run.
class Loading : public MenuTest {
 protected:
  SceneLoading* Loader(const std::string& scene, bool fake, float fakeTime = 0.5f) {
    auto* loader = eng::GameObject::Create("Loader")->AddComponent<SceneLoading>();
    loader->_scene = scene;
    loader->_fakeLoading = fake;
    loader->_fakeTime = fakeTime;
    return loader;
  }
  /// Frames until the active scene is `name` (or `limit` frames).
  int FramesUntil(const std::string& name, int limit = 200) {
    // The result is the 1-based number of ticks used, so a change on the first tick gives 1. A
    // timeout gives -1, which makes the callers' checks for more than 0 fail.
    for (int i = 1; i <= limit; ++i) {
      world->Tick();
      if (ActiveScene() == name) return i;
    }
    return -1;
  }
};

TEST_F(Loading, TheTargetIsTheCurrentLevelOrTheMenuNeverAMissingScene) {
  struct Case {
    std::string scene;
    int currentLevel;
    std::string target;
    bool mapOpens;
  };
  ShipLevelsBelow(3);
  // With levels 0, 1 and 2 shipped the search stops at 3, and the assert below confirms it before
  // the table uses that number.
  int missing = 0;  // the first level this build has no scene for
  while (LevelExists(missing)) ++missing;
  ASSERT_EQ(missing, 3);
  const Case cases[] = {
      {"Level", 0, "Level0", false},
      {"LevelX", 2, "Level2", false},  // any "Level..." means the current one
      {"Level", missing, kMenuSceneName, true},
      {"Level", 79, kMenuSceneName, true},
      {"Menu", 3, "Menu", false},
      {"Nowhere", 0, kMenuSceneName, false},
  };
  for (const Case& c : cases) {
    // The flag is static and would carry over from one row to the next: without the reset, the
    // true left by level 79 would still be there for the "Menu" row.
    MenuManager::openLevelSelectPanel = false;
    EXPECT_EQ(SceneLoading::ResolveTarget(c.scene, c.currentLevel), c.target) << c.scene << " " << c.currentLevel;
    EXPECT_EQ(MenuManager::openLevelSelectPanel, c.mapOpens) << c.scene << " " << c.currentLevel;
  }
}

TEST_F(Loading, WithoutTheExtraHoldTheSceneActivatesAsSoonAsTheLoadIsReady) {
  Loader("Menu", false);
  const int frames = FramesUntil("Menu");
  ASSERT_GT(frames, 0);
  EXPECT_LE(frames, 6) << "three frames to 0.9, then the activation";
}

TEST_F(Loading, TheExtraHoldWaitsItsTimeAndShowsProgressToTheEnd) {
  auto* loader = Loader("Menu", true, 0.5f);
  Frames(5);
  EXPECT_NE(ActiveScene(), "Menu");
  EXPECT_GE(loader->shownProgress(), 0.9f);
  const int frames = FramesUntil("Menu");
  ASSERT_GT(frames, 0);
  // Five frames already ran before the count began, so they are added back. A hold of 0.5 s is 30
  // ticks, and the limit of 40 leaves ten for the load itself.
  EXPECT_GE(frames + 5, 30) << "half a second at 60 frames a second";
  EXPECT_LE(frames + 5, 40);
}

TEST_F(Loading, TheHoldRunsOnRealTimeSoAFrozenGameStillGetsThere) {
  eng::Time::SetTimeScale(0.0f);
  Loader("Menu", true, 0.5f);
  // A plain expectation, not an assert, so that a failure still reaches the line that sets the
  // global time scale back to 1.
  EXPECT_GT(FramesUntil("Menu"), 0);
  eng::Time::SetTimeScale(1.0f);
}

TEST_F(Loading, AMissingCurrentLevelLeadsToTheMenuWithTheLevelMapOpen) {
  ShipLevelsBelow(3);
  // Level 7 is not below 3, so it has no scene and the loader has to fall back to the menu.
  data->SelectLevel(7);
  Loader("Level", false);
  ASSERT_GT(FramesUntil("Menu"), 0);
  // FramesUntil returns on the very tick the menu becomes active. The extra frames give the menu
  // time to open the map and clear the flag.
  Frames(3);
  ASSERT_NE(PanelManager::Instance(), nullptr);
  EXPECT_TRUE(PanelManager::Instance()->IsPanelActive("LevelSelectMapPanel"));
  EXPECT_FALSE(MenuManager::openLevelSelectPanel) << "the flag is consumed by the menu";
}

}  // namespace
}  // namespace Testing
