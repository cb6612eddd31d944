// A level run for the HUD tests: the game data handler, the HUD template with its panel registry,
// and an ads manager double whose rewarded videos end as the test says.
#pragma once

#include <functional>
#include <string>

#include "engine/res/Instantiate.h"
#include "engine/res/Prefab.h"
#include "engine/res/Resources.h"
#include "engine/ui/UISystem.h"
#include "game/data/GameDataHandler.h"
#include "game/ui/hud/AdService.h"
#include "game/ui/hud/GameMenu.h"
#include "game/ui/hud/NPCRewardUI.h"
#include "tests/game/ui/hud/HudTestSupport.h"

namespace Testing {

/// How the next rewarded video ends.
enum class AdOutcome { Watched, ClosedEarly, Failed, NotReady };

/// An ads manager whose rewarded video is ready unless the outcome says otherwise and ends when
/// Finish() is called (as a real one ends after its video), reporting as the ads manager does.
class ScriptedAds : public Tavro::AdService {
 public:
  AdOutcome outcome = AdOutcome::Watched;
  int rewardedShown = 0, interstitialsShown = 0;
  std::string lastWhere;

  void ShowBanner(const std::string&) override {}
  void HideBanner() override {}
  void ShowInterstitialAd(const std::string&, std::function<void()>) override { ++interstitialsShown; }
  bool IsInterstitialAdsAvailable() const override { return true; }
  bool IsRewardedVideoAvailable() const override { return outcome != AdOutcome::NotReady; }
  void ShowRewardedAds(const std::string& where, std::function<void()> done, std::function<void()> failed) override {
    lastWhere = where;
    if (outcome == AdOutcome::NotReady) return Tavro::NotifyMessage(kNotReadyMessage);
    if (outcome == AdOutcome::Failed) {  // the video could not be shown: closed at once, no reward
      if (failed) failed();
      return;
    }
    ++rewardedShown;
    _showing = true;
    _done = std::move(done);
    _failed = std::move(failed);
  }
  bool IsShowingAd() const override { return _showing; }
  /// The shown video closes (after its reward when watched to the end).
  void Finish() {
    _showing = false;
    auto done = std::move(_done);
    auto failed = std::move(_failed);
    if (outcome == AdOutcome::Watched) {
      if (done) done();
    } else if (failed) {
      failed();
    }
  }

 private:
  bool _showing = false;
  std::function<void()> _done, _failed;
};

class LevelRun : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    eng::Destroy(registry->gameObject());  // the HUD brings the level's registry
    data = eng::GameObject::Create("GameDataHandler")->AddComponent<Tavro::GameDataHandler>();
    Tavro::AdService::SetCurrent(&ads);
    auto prefab = eng::Resources::Load<eng::Prefab>("UI/GameMenu");
    ASSERT_TRUE(prefab);
    hudObject = eng::Instantiate(prefab, nullptr);
    hud = hudObject->GetComponent<Tavro::GameMenu>();
    Frames(2);
    registry = Tavro::PanelManager::Instance();
  }
  void TearDown() override {
    Tavro::AdService::SetCurrent(nullptr);
    HudTest::TearDown();
  }
  /// Clicks a button by its path below the HUD.
  void Click(const std::string& path) {
    auto r = eng::UISystem::Current()->Click(hudObject->name + "/" + path);
    ASSERT_TRUE(r.ok) << r.error;
    Frames(1);
  }

  ScriptedAds ads;
  Tavro::GameDataHandler* data = nullptr;
  eng::GameObject* hudObject = nullptr;
  Tavro::GameMenu* hud = nullptr;
};

}  // namespace Testing
