// Selectable: the shared state of interactive widgets (interactable flag, hover/press state, colour tint).
// Depends on Graphic and PointerEvents.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

/// The tint colours of the states (multiplied into the target graphic's colour).
struct ColorBlock {
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  /// Multiplies the chosen colour (1 keeps it).
  float colorMultiplier = 1.0f;
};

/// How a selectable shows its state.
enum class Transition { None, ColorTint };
/// A selectable's visible state.
enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

/// Base of Button and Toggle. It takes presses only while interactable (its own flag and every
/// CanvasGroup above); a press while not interactable does nothing at all. Main thread only.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  /// Editor- and game-set; read at every event and frame (no setter needed).
  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  /// The graphic the tint goes to; the Graphic on the same object when left empty (looked up again
  /// while empty, so the graphic may be added after the selectable).
  Ref<Graphic> targetGraphic;

  /// Own flag and every CanvasGroup above.
  bool IsInteractable() const;
  /// The current state (Disabled when not interactable, Pressed while any pointer holds it, Highlighted
  /// while hovered).
  SelectionState currentSelectionState() const;
  /// Whether a pointer currently holds this selectable pressed.
  bool isPressed() const { return !_pressedBy.empty(); }
  /// Whether a pointer is over it.
  bool isPointerInside() const { return !_hoveredBy.empty(); }
  /// Pushes the state's tint to the target graphic (the UI system calls it every frame).
  void ApplyTransition();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnPointerEnter(const PointerEventData& data) override;
  void OnPointerExit(const PointerEventData& data) override;

 private:
  std::vector<int> _pressedBy;
  std::vector<int> _hoveredBy;
};

}  // namespace eng
