// Shared pieces of the menu tests: the UI test world with the panel and menu kinds, the game's scene
// files and levels as scenes, the design sheets, and a rewarded-ads provider that answers at once.
#pragma once

#include <functional>
#include <string>

#include "engine/anim/AnimatorAssets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsFields.h"
#include "engine/res/TiledLevel.h"
#include "game/GameModule.h"
#include "game/data/DesignSheets.h"
#include "game/data/GameDataHandler.h"
#include "game/ui/hud/AdService.h"
#include "game/ui/hud/HudModule.h"
#include "game/ui/hud/PanelManager.h"
#include "game/ui/menus/MenuManager.h"
#include "game/ui/menus/MenusModule.h"
#include "tests/game/ui/UiTestSupport.h"

namespace Testing {

/// An ads service whose rewarded video is watched to the end (or fails) as soon as it is asked for.
class InstantAds : public Tavro::AdService {
 public:
  bool fill = true;
  int shown = 0;
  int bannersHidden = 0;
  std::string lastPlacement;
  void ShowRewardedAds(const std::string& where, std::function<void()> onCompleted,
                       std::function<void()> onFailed) override {
    ++shown;
    lastPlacement = where;
    if (fill && onCompleted) onCompleted();
    if (!fill && onFailed) onFailed();
  }
  void HideBanner() override { ++bannersHidden; }
  void ShowBanner(const std::string&) override {}
  void ShowInterstitialAd(const std::string&, std::function<void()>) override {}
  bool IsInterstitialAdsAvailable() const override { return false; }
  bool IsRewardedVideoAvailable() const override { return fill; }
  bool IsShowingAd() const override { return false; }
};

class MenuTest : public UiTest {
 protected:
  /// For tests that load real scenes (levels with the player, the first scene): the engine's physics
  /// and animator kinds, once per process, and every game folder's kinds and dump sections.
  static void RegisterWholeGame() {
    static const bool engineKinds = (eng::RegisterPhysicsKinds(), eng::RegisterAnimatorAssets(), true);
    (void)engineKinds;
    Tavro::RegisterGame();
  }
  /// Makes the World forget the scenes of levels `first` and later, as a build that ships only the
  /// levels before it, so tests of closed and missing levels hold however many levels are shipped.
  static void ShipLevelsBelow(int first) {
    for (const std::string& name : eng::SceneManager::KnownScenes()) {
      if (name.size() <= 5 || name.compare(0, 5, "Level") != 0) continue;
      const std::string digits = name.substr(5);
      if (digits.find_first_not_of("0123456789") == std::string::npos && std::stoi(digits) >= first)
        eng::SceneManager::UnregisterSceneName(name);
    }
  }
  void SetUp() override {
    UiTest::SetUp();
    Tavro::RegisterHudKinds();
    Tavro::RegisterHudDiagnostics();
    Tavro::RegisterMenuKinds();
    eng::TiledLevel::SetLevelFolder(TAVRO_SOURCE_DIR "/assets/levels");
    eng::TiledLevel::SetSceneFolder(TAVRO_SOURCE_DIR "/assets/scenes");
    eng::TiledLevel::RegisterSceneBuilders();
    Tavro::Deserializer::Clear();
    Tavro::Deserializer::Deserialize(Tavro::SerializableSet::Load("Sheets/DesignSheets"));
    Tavro::MenuManager::openLevelSelectPanel = false;
    Tavro::AdService::SetCurrent(nullptr);
    Tavro::GameProgress::ForgetLoaded();  // each test reads its own fresh store
    data = Tavro::GameDataHandler::Instance();
    data->SelectLevel(0);  // the current level outlives a World
    Frames(3);             // the handler loads the skin collection and gift record
  }
  void TearDown() override {
    Tavro::AdService::SetCurrent(nullptr);
    Tavro::MenuManager::openLevelSelectPanel = false;
    UiTest::TearDown();
    Tavro::Deserializer::Clear();
  }
  std::string ActiveScene() const {
    eng::Scene* s = eng::SceneManager::GetActiveScene();
    return s ? s->name() : std::string();
  }
  /// Loads a scene now-ish (end of the next frame) and runs `frames` more.
  void LoadScene(const std::string& name, int frames = 3) {
    eng::SceneManager::LoadScene(name);
    Frames(frames);
  }

  Tavro::GameDataHandler* data = nullptr;
};

}  // namespace Testing
