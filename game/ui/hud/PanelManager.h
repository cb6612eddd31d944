// PanelManager: the per-scene registry of panels by name, made from the UI templates "UI/<name>".
// Depends on APanel and engine/res.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/ui/hud/APanel.h"

namespace Tavro {

/// One per scene that shows panels; its panels are children of its object and go with the scene.
/// Instance() is the registry created last (null when the current scene has none). Main thread only.
class PanelManager : public eng::Component {
 public:
  std::string KindName() const override { return "PanelManager"; }

  static PanelManager* Instance() { return _instance.get(); }

  void Awake() override { _instance = this; }
  void OnDestroy() override;

  /// The cached panel, else the template "UI/<name>" instantiated under this object and cached (its
  /// active state is the template's); null (logged) when there is no such template or its root has no
  /// panel component.
  APanel* GetPanel(const std::string& panelName);
  /// GetPanel, then shows it on top of the other panels.
  APanel* OpenPanel(const std::string& panelName);
  /// Shows the panel (only when hidden, so an open panel's activation does not run again) and moves
  /// it to the last sibling place, above every other panel.
  void OpenPanel(APanel* panel);
  /// Whether a cached panel of that name is active (never loads one).
  bool IsPanelActive(const std::string& panelName) const;
  /// The names of the shown panels, in drawing order (the topmost last).
  std::vector<std::string> OpenPanelNames() const;

  std::map<std::string, eng::Ref<APanel>> panels;

 private:
  static inline eng::Ref<PanelManager> _instance;
};

}  // namespace Tavro
