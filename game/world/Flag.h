// Flag: the pole at the end of a level; its flag is pulled and points are counted while the player
// slides down.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
class Transform;
class Text;
}  // namespace eng

namespace Tavro {

class Flag : public eng::Component {
 public:
  eng::Ref<eng::Transform> flag;
  /// Lowest point of the slide.
  eng::Ref<eng::Transform> minPoint;
  /// Floating points label.
  eng::Ref<eng::Text> _pointText;
  /// Pulling speed of the flag, units/s along its own up axis.
  float speed = 5.0f;

  /// Turns the flag and shows 100 on the label when done.
  void Rotate();
  /// One physics step of sliding: +50 points on the label and the HUD, flag moved.
  void PullFlag(float deltaTime);
  /// One step of walking after the slide: hides the label after `_lifeTime` seconds.
  void EndPullFlag(float deltaTime);
  int Point() const { return _point; }
  bool Ended() const { return _end; }

 private:
  void ShowPoint();

  int _point = 0;
  bool _end = false;
  float _lifeTime = 1.0f;
};

}  // namespace Tavro
