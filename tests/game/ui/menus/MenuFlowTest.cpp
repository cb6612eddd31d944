// The game from its first scene through the menu and the level map into level 0, by clicks on the
// buttons' paths as an input script gives them.
#include "engine/ui/UISystem.h"
#include "game/ui/GameInit.h"
#include "tests/game/ui/menus/MenusTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

class MenuFlow : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    RegisterWholeGame();
    GameInit::ResetForTests();
    Deserializer::Clear();  // the first scene files the sheets itself
  }
  void TearDown() override {
    GameInit::ResetForTests();
    MenuTest::TearDown();
  }
  /// Runs frames until the active scene is `name`; false after `limit`.
  bool Reach(const std::string& name, int limit = 240) {
    for (int i = 0; i < limit && ActiveScene() != name; ++i) world->Tick();
    return ActiveScene() == name;
  }
  void Click(const std::string& path) {
    auto result = world->GetOrAddSystem<eng::UISystem>()->Click(path);
    ASSERT_TRUE(result.ok) << path << ": " << result.error;
    Frames(2);
  }
};

TEST_F(MenuFlow, FirstSceneToLevelZeroByClicks) {
  LoadScene(kFirstSceneName, 0);
  std::vector<std::string> visited;
  eng::SceneManager::activeSceneChanged().Add([&](std::string, std::string next) { visited.push_back(next); });
  ASSERT_TRUE(Reach("Menu")) << "at " << ActiveScene();
  Frames(30);
  // A first start asks for consent over the menu.
  if (eng::GameObject::Find("ConsentDialog/Panel/Main/Consent")) Click("ConsentDialog/Panel/Main/Consent");
  Click("Canvas/Main/Play");
  ASSERT_TRUE(PanelManager::Instance()->IsPanelActive("LevelSelectMapPanel"));
  Frames(30);
  Click("Canvas/Panels/LevelSelectMapPanel/Window/Map/Viewport/Content/Level0");
  ASSERT_TRUE(PanelManager::Instance()->IsPanelActive("LevelSelectorInfoPanel"));
  Click("Canvas/Panels/LevelSelectorInfoPanel/Window/Play");
  ASSERT_TRUE(Reach("Level0", 30));
  EXPECT_EQ(visited, (std::vector<std::string>{"Init", "Loading", "Menu", "Level0"}));
}

TEST_F(MenuFlow, ARunThatAsksForALevelGoesStraightThere) {
  LoadScene(kFirstSceneName, 0);
  eng::SceneManager::LoadScene("Level1");  // as --level 1 does, before the first frame
  Frames(90);
  EXPECT_EQ(ActiveScene(), "Level1");
}

}  // namespace
}  // namespace Testing
