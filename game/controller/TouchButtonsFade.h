// TouchButtonsFade: the on-screen buttons fade out while a keyboard or pad plays and come back at the
// first finger or mouse press on one of them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class CanvasGroup;
}

namespace Tavro {

/// On the object holding the touch buttons (the controls' "Input"). A named button press from the
/// keyboard, a pad or an input script fades the buttons' drawing out over `fadeTime` real seconds; a
/// pointer press on one of them (InputComponent calls Show) brings them back at once. Only the drawing
/// fades: the buttons stay active and keep taking presses, so the keys that press shown buttons keep
/// working. Works through a CanvasGroup on the same object (added when missing). A button drawn over
/// the player (at the level's start point, say) is drawn at `overPlayerAlpha`, so it never hides the
/// player. Main thread only.
class TouchButtonsFade : public eng::Component {
 public:
  std::string KindName() const override { return "TouchButtonsFade"; }

  /// Seconds (real time) from fully drawn to faded.
  float fadeTime = 0.4f;
  /// Alpha of the faded buttons (0: not drawn at all).
  float fadedAlpha = 0.0f;
  /// Paths of other UI objects that belong to the buttons and fade with them (the shot's price beside
  /// the shoot button, which the HUD draws), looked up until found.
  std::vector<std::string> companions;
  /// Alpha of a button while the player is behind it.
  float overPlayerAlpha = 0.3f;

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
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
  /// Sets the alpha of the buttons and of every companion found.
  void Apply(float alpha);

  std::vector<eng::Ref<eng::GameObject>> _companions;
  eng::Ref<eng::Component> _player;
  bool _faded = false;
  int _listener = 0;
};

}  // namespace Tavro
