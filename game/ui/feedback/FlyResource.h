// FlyResource: an icon that flies on a quadratic Bezier curve from where a reward was given to its
// counter on screen and makes the counter pulse when it lands. Depends on engine/ui and engine/tween.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace Tavro {

/// Moved every physics step; a flight lasts 1 second after its start delay. The icon goes back to
/// the object pool when it lands. Main thread only.
class FlyResource : public eng::Component {
 public:
  std::string KindName() const override { return "FlyResource"; }
  void Awake() override;
  void FixedUpdate() override;

  /// Starts a flight from `startPosition` (world position of the icon) to `target`, after `delayTime`
  /// seconds of physics steps; the control point is the start moved by up to 500 on x and y.
  void StartMoveToTarget(eng::Vec3 startPosition, eng::Image* target, float delayTime);
  static eng::Vec3 QuadraticBezier(eng::Vec3 p0, eng::Vec3 p1, eng::Vec3 p2, float t);
  static eng::Vec3 LinearBezier(eng::Vec3 p0, eng::Vec3 p1, float t);

  bool IsMoving() const { return _moving; }
  eng::Vec3 controlPoint() const { return _p1; }

  /// Its picture (found on the object when not set).
  eng::Ref<eng::Image> image;
  /// The counter's pulse scale and rest scale.
  eng::Vec3 targetEndScale{1.2f, 1.2f, 1.2f};
  eng::Vec3 targetOriginalScale{1, 1, 1};
  /// Seconds of each half of the pulse.
  float scaleTime = 0.1f;

 private:
  void CompleteMove();

  eng::Ref<eng::Image> _target;
  float _delayTime = 0;
  float _delayTimeCount = 0;
  bool _moving = false;
  eng::Vec3 _p0{};
  eng::Vec3 _p1{};
  float _timeMoving = 0;
  eng::Sequence _scaleSequence;
};

}  // namespace Tavro
