// Flying reward icons: Bezier flight towards a possibly moving counter, then the counter's pulse.
#include "game/ui/feedback/FlyResource.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/res/ObjectPool.h"
#include "engine/tween/Tweens.h"

namespace Tavro {

void FlyResource::Awake() {
  if (!image.get()) image = gameObject()->GetComponent<eng::Image>();
}

void FlyResource::StartMoveToTarget(eng::Vec3 startPosition, eng::Image* target, float delayTime) {
  _p0 = startPosition;
  _p1 = startPosition + eng::Vec3(eng::Random::Range(-500.0f, 500.0f), eng::Random::Range(-500.0f, 500.0f), 0.0f);
  if (auto* picture = image.get()) picture->SetEnabled(false);
  _target = target;
  _delayTime = delayTime;
  _delayTimeCount = 0;
  _timeMoving = 0;
  _moving = true;
  transform()->SetPosition(startPosition);
}

void FlyResource::FixedUpdate() {
  if (!_moving) return;
  const float step = eng::Time::fixedDeltaTime();
  _delayTimeCount += step;
  if (_delayTimeCount < _delayTime) return;
  if (auto* picture = image.get()) picture->SetEnabled(true);
  _timeMoving += step;
  // The end point is read every step, so a counter that moves during the flight is still reached;
  // a counter that is gone leaves the icon where it would have landed last.
  eng::Image* target = _target.get();
  const eng::Vec3 end = target ? target->transform()->position() : _p1;
  transform()->SetPosition(QuadraticBezier(_p0, _p1, end, std::min(_timeMoving, 1.0f)));
  if (_timeMoving >= 1.0f) CompleteMove();
}

void FlyResource::CompleteMove() {
  _moving = false;
  if (eng::Image* target = _target.get()) {
    _scaleSequence.Kill();
    eng::Transform* t = target->transform();
    _scaleSequence = eng::Tweens::Sequence();
    _scaleSequence.Append(eng::Tweens::Scale(t, targetEndScale, scaleTime).SetEase(eng::Ease::OutBack))
        .Append(eng::Tweens::Scale(t, targetOriginalScale, scaleTime));
    _scaleSequence.Play();
  }
  eng::ObjectPool::Current().Despawn(gameObject());
}

eng::Vec3 FlyResource::QuadraticBezier(eng::Vec3 p0, eng::Vec3 p1, eng::Vec3 p2, float t) {
  const float u = 1.0f - t;
  return (p0 * u + p1 * t) * u + (p1 * u + p2 * t) * t;
}

eng::Vec3 FlyResource::LinearBezier(eng::Vec3 p0, eng::Vec3 p1, float t) { return p0 * (1.0f - t) + p1 * t; }

}  // namespace Tavro
