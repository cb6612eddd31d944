// ReviveMilestone: a checkpoint; a revived player comes back at the last one reached.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Animator;
class GameObject;
class Text;
}  // namespace eng

namespace Tavro {

/// Carries a box collider tagged "ReviveMilestone"; the player controller calls `Checkin`.
class ReviveMilestone : public eng::Component {
 public:
  std::string milestoneText = "100M";
  eng::Ref<eng::GameObject> fx;
  eng::Ref<eng::Animator> _anim;
  eng::Ref<eng::GameObject> _canvas;
  eng::Ref<eng::Text> _text;

  void Start() override;
  /// Reached: fires once (disables its volume), shows the effect, the label 1.1 s later.
  void Checkin();
  bool CheckedIn() const { return _checkin; }

 private:
  eng::Routine CoShowLabel();

  bool _checkin = false;
  int _activatedHash = 0;
};

}  // namespace Tavro
