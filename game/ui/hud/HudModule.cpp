// Registration of the HUD and panel kinds and the "hud" and "ui" dump sections.
#include "game/ui/hud/HudModule.h"

#include <cmath>

#include "engine/core/Diagnostics.h"
#include "engine/core/Time.h"
#include "engine/res/ComponentRegistry.h"
#include "game/ui/hud/APanel.h"
#include "game/ui/hud/NPCRewardUI.h"
#include "game/ui/hud/NotifyPanel.h"
#include "game/ui/hud/PanelManager.h"

namespace Tavro {

void RegisterHudKinds() {
  using eng::ComponentRegistry;
  ComponentRegistry::Register<APanel>("APanel");
  ComponentRegistry::Register<PanelManager>("PanelManager");
  ComponentRegistry::Register<NPCRewardUI>("NPCRewardUI").Base<APanel>().Field("txtContent", &NPCRewardUI::txtContent);
  ComponentRegistry::Register<NotifyPanel>("NotifyPanel").Base<APanel>().Field("textNotify", &NotifyPanel::textNotify);
}

void RegisterHudDiagnostics() {
  eng::Diagnostics::RegisterSection("ui", []() -> nlohmann::json {
    nlohmann::json panels = nlohmann::json::array();
    if (PanelManager* registry = PanelManager::Instance())
      for (const std::string& name : registry->OpenPanelNames()) panels.push_back(name);
    return nlohmann::json{{"panels", panels},
                          {"timeScale", std::round(static_cast<double>(eng::Time::timeScale()) * 10000.0) / 10000.0}};
  });
}

}  // namespace Tavro
