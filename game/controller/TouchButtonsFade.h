// TouchButtonsFade: the on-screen buttons fade out while a keyboard or pad plays and come back at the
// first finger or mouse press on one of them.
#pragma once

#include "engine/core/Component.h"

namespace eng {
class CanvasGroup;
}

namespace Tavro {

/// On the object holding the touch buttons (the controls' "Input"). A named button press from the
/// keyboard, a pad or an input script fades the buttons' drawing out over `fadeTime` real seconds; a
/// pointer press on one of them (InputComponent calls Show) brings them back at once. Only the drawing
/// fades: the buttons stay active and keep taking presses, so the keys that press shown buttons keep
/// working. Works through a CanvasGroup on the same object (added when missing). Main thread only.
class TouchButtonsFade : public eng::Component {
 public:
  std::string KindName() const override { return "TouchButtonsFade"; }

  /// Seconds (real time) from fully drawn to faded.
  float fadeTime = 0.4f;
  /// Alpha of the faded buttons (0: not drawn at all).
  float fadedAlpha = 0.0f;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  /// Draws the buttons again at once (a finger or the mouse pressed one).
  void Show();
  /// Starts the fade (a key or pad press).
  void Fade();
  /// Whether the buttons are fading or faded.
  bool IsFaded() const { return _faded; }
  /// The buttons' drawn alpha now.
  float Alpha() const;

  /// The fade over the object (or its nearest parent with one), or null.
  static TouchButtonsFade* Above(eng::GameObject* go);

 private:
  eng::CanvasGroup* Group();

  bool _faded = false;
  int _listener = 0;
};

}  // namespace Tavro
