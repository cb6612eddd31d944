// TerminatePanel: the closing of a menu panel by the back key (Escape) and by a tap on its backdrop.
// Depends on APanel, engine/core (input) and engine/ui (pointer events).
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "game/ui/hud/APanel.h"

namespace Tavro {

/// Sits on a panel's backdrop (the full-screen image behind its window). While its object is active,
/// the back key closes `owner`: every active backdrop answers the same key press, so a stack of open
/// panels closes together. A press on the backdrop itself closes `owner` when `allowTouchBack`. A
/// panel that must stay (a turning wheel, a prize not yet taken) refuses through
/// APanel::AllowsClosing. Main thread only.
class TerminatePanel : public eng::Component, public eng::IPointerDownHandler {
 public:
  std::string KindName() const override { return "TerminatePanel"; }

  eng::Ref<APanel> owner;
  bool allowTouchBack = true;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnPointerDown(const eng::PointerEventData& data) override;

  /// Closes `owner` when it is set and allows it.
  void Terminate();
  /// A close button: the tap sound, then Terminate.
  void TerminateThisPanel();

 private:
  int _listener = -1;
  bool _backPressed = false;
};

}  // namespace Tavro
