// InputComponent: one on-screen button; records clicks (until the movement's end of frame) and holds.
// Depends on engine/core and the UI pointer interfaces.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "game/controller/InputType.h"

namespace Tavro {

/// A touch button of the level's controls. A press (finger, mouse, or the eng::Input button event
/// named after `type`) sets IsClick and IsHold; a release clears IsHold; a finger sliding on starts a
/// hold when `holdable`, sliding off ends it. Named button presses count only while the button is
/// shown (as on the screen); their releases always count.
class InputComponent : public eng::Component,
                       public eng::IPointerDownHandler,
                       public eng::IPointerUpHandler,
                       public eng::IPointerEnterHandler,
                       public eng::IPointerExitHandler {
 public:
  std::string KindName() const override { return "InputComponent"; }

  InputType type = InputType::Jump;
  bool holdable = false;

  bool IsClick() const { return _isClick; }
  bool IsHold() const { return _isHold; }
  /// Clicked or held.
  bool IsUse() const { return _isClick || _isHold; }
  /// Ends this frame's click.
  void ProcessDone() { _isClick = false; }
  /// Forgets click and hold.
  void Realease();

  void OnPointerDown(const eng::PointerEventData& data) override;
  void OnPointerUp(const eng::PointerEventData& data) override;
  void OnPointerEnter(const eng::PointerEventData& data) override;
  void OnPointerExit(const eng::PointerEventData& data) override;

  void Awake() override;
  void OnDestroy() override;

 private:
  void Press();
  bool _isClick = false;
  bool _isHold = false;
  int _listener = 0;
};

}  // namespace Tavro
