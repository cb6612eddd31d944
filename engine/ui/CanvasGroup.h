// CanvasGroup: fades and locks a whole UI subtree (alpha, interaction, hit testing).
// Depends on engine/core.
#pragma once

#include "engine/core/Component.h"

namespace eng {

class GameObject;

/// Applies to its object and everything below. Groups multiply down the tree unless one sets
/// `ignoreParentGroups`. Main thread only.
class CanvasGroup : public Component {
 public:
  std::string KindName() const override { return "CanvasGroup"; }

  /// Multiplies the alpha of every graphic below, 0..1.
  float alpha = 1.0f;
  /// When false, selectables below ignore pointer input (and show their disabled colour).
  bool interactable = true;
  /// When false, graphics below are invisible to hit testing (pointers go through to what is behind).
  bool blocksRaycasts = true;
  /// Stops the walk up: groups above this one have no effect below it.
  bool ignoreParentGroups = false;

  /// Combined alpha of the enabled groups on `go` and above.
  static float GroupAlpha(const GameObject* go);
  /// Whether every enabled group on `go` and above allows interaction.
  static bool GroupAllowsInteraction(const GameObject* go);
  /// Whether every enabled group on `go` and above lets hit testing see it.
  static bool GroupBlocksRaycasts(const GameObject* go);
};

}  // namespace eng
