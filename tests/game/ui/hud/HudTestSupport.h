// Shared pieces of the HUD and panel tests: the UI test world with the HUD kinds registered and a
// panel registry whose templates are the game's own.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/ui/hud/HudModule.h"
#include "game/ui/hud/PanelManager.h"
#include "tests/game/ui/UiTestSupport.h"

namespace Testing {

class HudTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    RegisterHudKinds();
    RegisterHudDiagnostics();
    registry = eng::GameObject::Create("Panels")->AddComponent<Tavro::PanelManager>();
  }
  /// Runs frames until `seconds` of real (unscaled) time have passed.
  void RealSeconds(double seconds) {
    const double end = eng::Time::unscaledTime() + seconds - 1e-6;
    while (eng::Time::unscaledTime() < end) world->Tick();
  }

  Tavro::PanelManager* registry = nullptr;
};

}  // namespace Testing
