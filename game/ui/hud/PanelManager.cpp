// The panel registry: panels by name, made from the UI templates on first use.
#include "game/ui/hud/PanelManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/res/Instantiate.h"
#include "engine/res/Prefab.h"
#include "engine/res/Resources.h"

namespace Tavro {

// Creates panels on demand and keeps them by name for reuse. OpenPanel goes through GetPanel,
// activates the result and moves it last among the siblings, and OpenPanelNames later reads that
// same sibling order back.
APanel* PanelManager::GetPanel(const std::string& panelName) {
  auto it = panels.find(panelName);
  // An entry whose reference is null counts as missing: the panel is made again and replaces it
  // below.
  if (it != panels.end() && it->second) return it->second.get();
  auto prefab = eng::Resources::Load<eng::Prefab>("UI/" + panelName);
  if (!prefab) {
    eng::Debug::LogWarning("PanelManager: no panel template UI/" + panelName);
    return nullptr;
  }
  eng::GameObject* made = eng::Instantiate(prefab, transform());
  auto* panel = made ? made->GetComponent<APanel>() : nullptr;
  if (!panel) {
    eng::Debug::LogWarning("PanelManager: the root of UI/" + panelName + " has no panel component");
    // Otherwise each failed request would leave another unusable child under the registry.
    if (made) eng::Destroy(made);
    return nullptr;
  }
  panels[panelName] = panel;
  return panel;
}

APanel* PanelManager::OpenPanel(const std::string& panelName) {
  APanel* panel = GetPanel(panelName);
  OpenPanel(panel);
  return panel;
}

void PanelManager::OpenPanel(APanel* panel) {
  if (!panel) return;
  if (!panel->gameObject()->activeInHierarchy()) panel->gameObject()->SetActive(true);
  panel->transform()->SetAsLastSibling();
}

std::vector<std::string> PanelManager::OpenPanelNames() const {
  std::vector<std::string> out;
  // Children are walked on the outside because the map sorts by name, not by drawing order.
  for (const eng::Transform* child : transform()->children()) {
    if (!child->gameObject()->activeInHierarchy()) continue;
    for (const auto& [name, panel] : panels)
      if (panel && panel->transform() == child) out.push_back(name);
  }
  return out;
}

void PanelManager::OnDestroy() {
  // If a newer registry has already taken the slot, the older one's destruction must not clear it.
  if (_instance.get() == this) _instance = nullptr;
}

bool PanelManager::IsPanelActive(const std::string& panelName) const {
  auto it = panels.find(panelName);
  return it != panels.end() && it->second && it->second->gameObject()->activeInHierarchy();
}

}  // namespace Tavro
