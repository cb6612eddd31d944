// The finish panel: stored stars (more than three count as three), best points kept, coins doubled
// once, no next level without its scene.
#include "game/ui/hud/FinishPanel.h"

#include "game/controller/PlayerController.h"
#include "tests/game/ui/hud/LevelRunTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

class Finish : public LevelRun {
 protected:
  /// A fresh HUD on `level` (so each run meets its own stored values), then a finished run.
  FinishPanel* Run(int stars, int points, int storedStars, int storedBest, int level = -1) {
    if (level >= 0) {
      eng::Destroy(hudObject);
      Frames(1);
      data->SelectLevel(level);
      data->OpenCurrentLevel();
      hudObject = eng::Instantiate(eng::Resources::Load<eng::Prefab>("UI/GameMenu"), nullptr);
      hud = hudObject->GetComponent<GameMenu>();
      Frames(1);
      registry = PanelManager::Instance();
    }
    data->SetStarsAtLevel(hud->level(), storedStars);
    data->SetPointAtLevel(hud->level(), storedBest);
    for (int i = 0; i < stars; ++i) PlayerController::OnEatStar.Invoke({0, 0, 0});
    hud->UpdatePoint(points - hud->GetPlayingPoint());
    PlayerController::OnFinishGame.Invoke();
    Frames(static_cast<int>(GameMenu::kFinishDelay * 60) + 2);
    return dynamic_cast<FinishPanel*>(registry->GetPanel("FinishPanel"));
  }
};

TEST_F(Finish, StoresStarsAndBestPoints) {
  struct Case {
    int stars, points, storedStars, storedBest;
    int wantStars, wantBest, goldShown;
  } cases[] = {
      {0, 0, 2, 0, 2, 0, 0},        // no stars: nothing shown, stored ones kept
      {2, 400, 3, 100, 3, 400, 2},  // fewer than stored: stays at 3
      {5, 800, 1, 900, 3, 900, 3},  // more than three count as three; a lower score keeps the best
      {3, 600, 0, 600, 3, 600, 3},  // equal to the best: kept and shown
  };
  int level = 0;
  for (const auto& c : cases) {
    FinishPanel* panel = Run(c.stars, c.points, c.storedStars, c.storedBest, level);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(hud->levelPassed());
    EXPECT_EQ(data->GetStarsAtLevel(level), c.wantStars) << c.stars;
    EXPECT_EQ(data->GetPointAtLevel(level), c.wantBest) << c.points;
    EXPECT_EQ(panel->highPointTxt->text, std::to_string(c.wantBest));
    int gold = 0;
    for (auto& s : panel->stars) gold += s->sprite == panel->goldStar;
    EXPECT_EQ(gold, c.goldShown) << c.stars;
    Frames(30);
    EXPECT_EQ(panel->currentPointTxt->text, std::to_string(hud->GetPlayingPoint()));
    ++level;
  }
}

TEST_F(Finish, DoublesTheRunsCoinsOnce) {
  data->IncreaseCoin(40, "test");
  FinishPanel* panel = Run(1, 200, 0, 0);
  const int before = data->GetCoin();
  panel->WatchAdsx2Coin();
  ads.Finish();
  EXPECT_EQ(data->GetCoin(), before + 40);
  EXPECT_FALSE(panel->adsButton->interactable);
  panel->WatchAdsx2Coin();
  ads.Finish();
  EXPECT_EQ(data->GetCoin(), before + 40);
  Frames(30);
  EXPECT_EQ(panel->coinTxt->text, "80");
}

TEST_F(Finish, WithoutANextLevelSceneOnlyHomeIsOffered) {
  FinishPanel* panel = Run(1, 100, 0, 0);
  // The test world knows no level scenes.
  EXPECT_FALSE(panel->nextButton->gameObject()->activeSelf());
  const int played = hud->level();
  panel->NextLevel();
  EXPECT_EQ(data->GetCurrentLevel(), played + 1);
}

}  // namespace
}  // namespace Testing
