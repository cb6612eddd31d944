// PanelManager: the per-scene registry of panels by name, made from the UI templates "UI/<name>".
// Depends on APanel and engine/res. Declared here with what the player needs; the HUD work adds the rest.
#pragma once

#include <map>
#include <string>

#include "engine/core/Object.h"
#include "game/ui/hud/APanel.h"

namespace Tavro {

/// One per scene that shows panels. Instance() is the registry of the current scene (null when the
/// scene has none). Main thread only.
class PanelManager : public eng::Component {
 public:
  std::string KindName() const override { return "PanelManager"; }

  static PanelManager* Instance() { return _instance.get(); }

  void Awake() override { _instance = this; }

  /// The cached panel, else the template "UI/<name>" instantiated under this object and cached;
  /// null (logged) when there is no such template or its root has no panel component.
  APanel* GetPanel(const std::string& panelName);
  /// GetPanel, then shows it on top of the other panels.
  APanel* OpenPanel(const std::string& panelName);
  /// Shows the panel (if hidden) and moves it to the last sibling place.
  void OpenPanel(APanel* panel);
  /// Whether a cached panel of that name is active (never loads one).
  bool IsPanelActive(const std::string& panelName) const;

  std::map<std::string, eng::Ref<APanel>> panels;

 private:
  static inline eng::Ref<PanelManager> _instance;
};

}  // namespace Tavro
