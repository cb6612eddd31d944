// APanel: the base of every panel shown through the PanelManager. Depends on engine/core.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace Tavro {

/// A panel: a UI object made from a template on first use and kept; shown by activating its object,
/// closed by deactivating it. Panels that override OnEnable call APanel::OnEnable from it. State a
/// panel must show fresh each time is rebuilt there, since a panel is made once per scene. Main
/// thread only.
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
  /// Whether a back key or a tap outside may close the panel now (a panel mid-transaction says no).
  virtual bool AllowsClosing() const { return true; }
  /// Whether the panel's object is shown.
  bool IsOpen() const { return gameObject()->activeInHierarchy(); }
};

}  // namespace Tavro
