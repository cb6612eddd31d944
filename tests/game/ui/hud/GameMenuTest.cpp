// The level HUD: labels, stars, the in-level ads' outcomes, pause, and the level it keeps.
#include "game/ui/hud/GameMenu.h"

#include "engine/core/Scene.h"
#include "game/controller/PlayerController.h"
#include "game/ui/hud/PausePanel.h"
#include "tests/game/ui/hud/LevelRunTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

// Plays the level HUD through its buttons, player events and test ads, and checks its labels, the
// time scale and the open panels. Events and coin changes go in, and the HUD turns them into the
// run's stars, points and coins. Ads and the pause panel both set the time scale to 0, and the
// game may run again only when neither holds it. Scaled time stands still meanwhile, so those
// waits use RealSeconds.
TEST(HudLabels, NumbersArePaddedToFourDigitsAndLevelScenesNamed) {
  EXPECT_EQ(GameMenu::Padded(7), "0007");
  // Four digits are a minimum width: longer numbers are not cut.
  EXPECT_EQ(GameMenu::Padded(12345), "12345");
  EXPECT_EQ(GameMenu::LevelOfScene("Level12"), 12);
  EXPECT_EQ(GameMenu::LevelOfScene("Loading"), -1);
  EXPECT_EQ(GameMenu::LevelOfScene("Level"), -1);
  // Everything after the word must be digits, so a trailing letter gives -1, as does no number at
  // all.
  EXPECT_EQ(GameMenu::LevelOfScene("Level1x"), -1);
}

class Hud : public LevelRun {};

TEST_F(Hud, StartShowsTheRunAndTheCoinTotal) {
  // Levels are counted from 0 and shown from 1.
  EXPECT_EQ(hud->levelText->text, "LEVEL: " + std::to_string(data->GetCurrentLevel() + 1));
  EXPECT_EQ(hud->coinText->text, GameMenu::Padded(data->GetCoin()));
  EXPECT_EQ(hud->pointText->text, "0000");
  EXPECT_EQ(hud->ShotPriceText(), "-15 ");
}

TEST_F(Hud, AFourthStarAddsNothing) {
  for (int i = 0; i < 4; ++i) PlayerController::OnEatStar.Invoke({0, 0, 0});
  // The star count itself is not capped. Only the points stop at three stars, 3 * 200 = 600.
  EXPECT_EQ(hud->GetPlayingStars(), 4);
  EXPECT_EQ(hud->GetPlayingPoint(), 3 * GameMenu::kPointsStar);
  EXPECT_EQ(hud->pointText->text, "0600");
  for (auto& s : hud->stars) EXPECT_EQ(s->sprite, hud->goldStar);
}

TEST_F(Hud, CoinGainsOfTheRunIncludeTheCoinAd) {
  data->IncreaseCoin(3, "test");
  Click("Main/AdButtons/AdsCoin");
  ads.Finish();
  EXPECT_EQ(hud->GetPlayingCoins(), 3 + GameMenu::kCoinPerAds);
  // Spending lowers the stored total but not the run's count, which adds up gains only.
  data->DecreaseCoin(10, "test");
  EXPECT_EQ(hud->GetPlayingCoins(), 3 + GameMenu::kCoinPerAds);
}

// After every outcome of an in-level ad the game runs again with no panel open.
TEST_F(Hud, EveryInLevelAdOutcomeLeavesTheGameRunning) {
  const char* buttons[] = {"Main/AdButtons/AdsCoin", "Main/AdButtons/AdsFireball", "Main/AdButtons/AdsPower",
                           "Main/AdButtons/AdsGodlike"};
  for (AdOutcome outcome : {AdOutcome::Watched, AdOutcome::ClosedEarly, AdOutcome::Failed, AdOutcome::NotReady}) {
    for (const char* button : buttons) {
      ads.outcome = outcome;
      // Sets the ad's readiness first, as the buttons can be clicked only when one is ready.
      hud->OnRewardVideoAvaiable(outcome != AdOutcome::NotReady);
      if (outcome == AdOutcome::NotReady) {
        hud->OnWatchAdsCoin();  // its button is not interactable then
      } else {
        Click(button);
      }
      // Not every outcome shows an ad, so the freeze is checked only while one is up.
      if (ads.IsShowingAd()) {
        EXPECT_EQ(eng::Time::timeScale(), 0.0f) << button;
        // The frozen game must not keep the ad's wait from passing, so real time is used.
        RealSeconds(1);
        ads.Finish();
      }
      RealSeconds(2.1);  // the not-ready toast goes
      EXPECT_EQ(eng::Time::timeScale(), 1.0f) << button << " outcome " << static_cast<int>(outcome);
      EXPECT_TRUE(registry->OpenPanelNames().empty()) << button << " outcome " << static_cast<int>(outcome);
    }
  }
}

TEST_F(Hud, AnAdEndingUnderThePauseKeepsTheGameFrozen) {
  Click("Main/AdButtons/AdsCoin");
  world->SendApplicationFocus(false);  // the pause does not open over a shown ad
  EXPECT_FALSE(registry->IsPanelActive("PausePanel"));
  // Opened directly, since losing focus does not open it over an ad. Two things now hold the game
  // frozen.
  hud->OpenPausePanel();
  ads.Finish();
  // The ad has let go but the pause has not; closing the panel below frees the game.
  EXPECT_EQ(eng::Time::timeScale(), 0.0f);
  registry->GetPanel("PausePanel")->Close();
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(Hud, PauseByButtonKeyAndFocusLossAndEscapeGoesBack) {
  Click("Main/Pause");
  EXPECT_EQ(registry->OpenPanelNames(), std::vector<std::string>{"PausePanel"});
  EXPECT_EQ(eng::Time::timeScale(), 0.0f);
  // With the pause open, Escape closes it and restores the time scale.
  eng::Input::Post({eng::InputEvent::Kind::Key, "Escape", {}, 0});
  Frames(1);
  EXPECT_TRUE(registry->OpenPanelNames().empty());
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  eng::Input::Post({eng::InputEvent::Kind::Key, "P", {}, 0});
  Frames(1);
  EXPECT_TRUE(registry->IsPanelActive("PausePanel"));
  Click("Panels/PausePanel/Window/Continue");
  EXPECT_FALSE(registry->IsPanelActive("PausePanel"));
  world->SendApplicationFocus(false);
  EXPECT_TRUE(registry->IsPanelActive("PausePanel"));
}

TEST_F(Hud, KeepsTheLevelItWasStartedWithWhateverSceneIsActiveLater) {
  // Selected before the new HUD is made, because the HUD takes its level when it starts.
  data->SelectLevel(4);
  auto prefab = eng::Resources::Load<eng::Prefab>("UI/GameMenu");
  eng::Destroy(hudObject);
  Frames(1);
  auto* second = eng::Instantiate(prefab, nullptr)->GetComponent<GameMenu>();
  Frames(1);
  EXPECT_EQ(second->level(), 4);
  EXPECT_EQ(second->levelText->text, "LEVEL: 5");
  // Only the stored selection changes; the running HUD must go on saving to level 4.
  data->SelectLevel(0);  // the next scene's loader moved on
  EXPECT_EQ(second->level(), 4);
}

}  // namespace
}  // namespace Testing
