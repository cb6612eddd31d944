// Registration of the HUD and panel kinds, the HUD of the level scenes and the "hud" and "ui" dump
// sections.
#include "game/ui/hud/HudModule.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Diagnostics.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/res/ComponentRegistry.h"
#include "engine/res/Instantiate.h"
#include "engine/res/Prefab.h"
#include "engine/res/Resources.h"
#include "game/ui/hud/APanel.h"
#include "game/ui/hud/Countdown.h"
#include "game/ui/hud/FinishPanel.h"
#include "game/ui/hud/GameMenu.h"
#include "game/ui/hud/GodLikeUI.h"
#include "game/ui/hud/NPCRewardUI.h"
#include "game/ui/hud/NotifyPanel.h"
#include "game/ui/hud/PanelManager.h"
#include "game/ui/hud/PausePanel.h"
#include "game/ui/hud/RevivePanel.h"

namespace Tavro {

// Binds the panel and HUD classes to kind and field names, then ties the HUD to scene loading and
// to the dump. RegisterHudKinds has to run first, because AddHudToLevel instantiates a prefab
// whose components are built from these registrations. When a level scene loads, that prefab
// brings the HUD and the panel registry, and the two dump sections look both up afresh each time
// they run.
void RegisterHudKinds() {
  using eng::ComponentRegistry;
  ComponentRegistry::Register<APanel>("APanel");
  ComponentRegistry::Register<PanelManager>("PanelManager");
  // The strings are lookup keys, separate from the C++ names: a member can be renamed freely, but
  // changing a string cuts off templates that store the old one.
  ComponentRegistry::Register<NPCRewardUI>("NPCRewardUI").Base<APanel>().Field("txtContent", &NPCRewardUI::txtContent);
  ComponentRegistry::Register<NotifyPanel>("NotifyPanel").Base<APanel>().Field("textNotify", &NotifyPanel::textNotify);
  ComponentRegistry::Register<GodLikeUI>("GodLikeUI")
      .Base<APanel>()
      .Field("textTime", &GodLikeUI::textTime)
      .Field("pulseScale", &GodLikeUI::pulseScale)
      .Field("pulseSeconds", &GodLikeUI::pulseSeconds);
  ComponentRegistry::Register<Countdown>("Countdown")
      .Field("fadeImage", &Countdown::fadeImage)
      .Field("countText", &Countdown::countText);
  ComponentRegistry::Register<GameMenu>("GameMenu")
      .Field("main", &GameMenu::main)
      .Field("countdown", &GameMenu::countdown)
      .Field("levelText", &GameMenu::levelText)
      .Field("pointText", &GameMenu::pointText)
      .Field("coinText", &GameMenu::coinText)
      .Field("stars", &GameMenu::stars)
      .Field("goldStar", &GameMenu::goldStar)
      .Field("adsButtons", &GameMenu::adsButtons)
      .Field("pauseButton", &GameMenu::pauseButton)
      .Field("adsCoinButton", &GameMenu::adsCoinButton)
      .Field("adsFireballButton", &GameMenu::adsFireballButton)
      .Field("adsPowerButton", &GameMenu::adsPowerButton)
      .Field("adsGodlikeButton", &GameMenu::adsGodlikeButton)
      .Field("coinAdsTrans", &GameMenu::coinAdsTrans)
      .Field("fireballAdsTrans", &GameMenu::fireballAdsTrans)
      .Field("btnDown", &GameMenu::btnDown)
      .Field("payToShoot", &GameMenu::payToShoot);
  ComponentRegistry::Register<PausePanel>("PausePanel")
      .Base<APanel>()
      .Field("continueButton", &PausePanel::continueButton)
      .Field("restartButton", &PausePanel::restartButton)
      .Field("homeButton", &PausePanel::homeButton);
  ComponentRegistry::Register<RevivePanel>("RevivePanel")
      .Base<APanel>()
      .Field("titleText", &RevivePanel::titleText)
      .Field("counterText", &RevivePanel::counterText)
      .Field("middleArea", &RevivePanel::middleArea)
      .Field("bottomArea", &RevivePanel::bottomArea)
      .Field("watchButton", &RevivePanel::watchButton)
      .Field("homeButton", &RevivePanel::homeButton)
      .Field("restartButton", &RevivePanel::restartButton);
  ComponentRegistry::Register<FinishPanel>("FinishPanel")
      .Base<APanel>()
      .Field("currentPointTxt", &FinishPanel::currentPointTxt)
      .Field("highPointTxt", &FinishPanel::highPointTxt)
      .Field("coinTxt", &FinishPanel::coinTxt)
      .Field("adsButton", &FinishPanel::adsButton)
      .Field("homeButton", &FinishPanel::homeButton)
      .Field("nextButton", &FinishPanel::nextButton)
      .Field("stars", &FinishPanel::stars)
      .Field("goldStar", &FinishPanel::goldStar);
}

namespace {

// Widening a float to double exposes its binary tail: 0.1f becomes about 0.1000000015, which times
// 10000 rounds to 1000 and divides back to 0.1, so the dump shows a short number.
double Round4(float v) { return std::round(static_cast<double>(v) * 10000.0) / 10000.0; }

/// Every level scene ("Level<N>") gets the HUD template, which brings the scene's panel registry.
void AddHudToLevel(const std::string& sceneName) {
  // LevelOfScene gives 12 for "Level12" and -1 for a menu scene, which stops here. The second test
  // keeps a level that already has a HUD from getting another, which would compete for the single
  // instance.
  if (GameMenu::LevelOfScene(sceneName) < 0 || GameMenu::TryInstance()) return;
  auto hud = eng::Resources::Load<eng::Prefab>(kHudTemplate);
  if (!hud) {
    eng::Debug::LogError(std::string("level ") + sceneName + ": no HUD template " + kHudTemplate);
    return;
  }
  // No parent is passed, so the HUD stands on its own in the scene, unlike panels, which are made
  // under their registry.
  eng::Instantiate(hud, nullptr);
}

}  // namespace

void RegisterHudDiagnostics() {
  // The handler acts on scenes loaded after this call, so it must be added before the first level
  // loads.
  eng::SceneManager::sceneLoaded().Add(AddHudToLevel);
  eng::Diagnostics::RegisterSection("hud", []() -> nlohmann::json {
    // The lambda captures nothing and asks for the HUD at each dump, so no pointer outlives the
    // level it came from.
    GameMenu* hud = GameMenu::TryInstance();
    // This converts to JSON null, which lets a reader tell a missing HUD from a run that still has
    // zero points.
    if (!hud) return nullptr;
    return nlohmann::json{
        {"level", hud->level()},           {"points", hud->GetPlayingPoint()},  {"coins", hud->GetPlayingCoins()},
        {"stars", hud->GetPlayingStars()}, {"shotPrice", hud->ShotPriceText()}, {"levelPassed", hud->levelPassed()}};
  });
  eng::Diagnostics::RegisterSection("ui", []() -> nlohmann::json {
    // Made an array explicitly: a default json value is null, so without this a scene with no open
    // panel would dump null instead of an empty list.
    nlohmann::json panels = nlohmann::json::array();
    // Without a registry the list stays empty, and the time scale below is still reported.
    if (PanelManager* registry = PanelManager::Instance())
      for (const std::string& name : registry->OpenPanelNames()) panels.push_back(name);
    return nlohmann::json{{"panels", panels}, {"timeScale", Round4(eng::Time::timeScale())}};
  });
}

}  // namespace Tavro
