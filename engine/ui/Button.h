// Button: a selectable that calls its click listeners when clicked.
// Depends on Selectable and Event.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace eng {

/// A clickable button. A click (press and release over it, no drag) calls `onClick` when the button is
/// active and interactable. Listeners run on the main thread during input dispatch, in subscription
/// order; they may open panels, destroy objects or change interactable. Main thread only.
class Button : public Selectable, public IPointerClickHandler {
 public:
  std::string KindName() const override { return "Button"; }

  /// Click listeners (`onClick.Add(owner, fn)` ties a listener to its owner's lifetime).
  Event<> onClick;

  /// Calls the listeners as a click would (only when active and interactable); returns whether it did.
  bool Press();

  void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace eng
