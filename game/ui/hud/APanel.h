// APanel: the base of every panel shown through the PanelManager. Depends on engine/core.
// Declared here for the player's invincibility panel; the HUD work completes the panel framework.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace Tavro {

/// A panel: shown by activating its object, closed by deactivating it. Main thread only.
class APanel : public eng::Component {
 public:
  std::string KindName() const override { return "APanel"; }
  /// Raised each time the panel is activated.
  eng::Event<> openEvent;
  /// Raised after the panel was closed.
  eng::Event<> exitEvent;

  /// Raises openEvent.
  void OnEnable() override;
  /// Deactivates the panel's object, then raises exitEvent.
  virtual void Close();
};

}  // namespace Tavro
