// Tweens: factories that build tween state with the right driver and hand it to the tween system.
#include "engine/tween/Tweens.h"

#include <memory>

#include "engine/core/Debug.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/detail/Drivers.h"

namespace eng::Tweens {
namespace {

using detail::CoreKind;
using detail::TweenCore;

// Builds the shared state of a tween, fits it with a driver for its kind of value and hands it to
// the current World's TweenSystem. The Transform factories refuse null, wrap the transform's
// accessors in getter and setter functions and pass a driver to Start, which fills in duration and
// target before Add. The system receives the shared pointer; callers get a handle over a weak one,
// so holding a handle does not keep a tween alive. The lookups at the end go to the same system.
Tween Start(std::unique_ptr<detail::TweenDriver> driver, float duration, const Object* target) {
  auto core = std::make_shared<TweenCore>(CoreKind::Tweener);
  core->driver = std::move(driver);
  // A negative or NaN duration fails this comparison and is stored as 0.
  core->duration = duration > 0.0f ? duration : 0.0f;
  // A null target leaves both fields at their defaults, as for the generic To tweens; the cast
  // only drops const so that a Ref can be formed.
  if (target) {
    core->target = Ref<Object>(const_cast<Object*>(target));
    core->targetAddress = target;
  }
  // The weak handle has to be taken before the next line, because the move leaves core empty.
  std::weak_ptr<TweenCore> handle = core;
  TweenSystem::Current().Add(std::move(core));
  return Tween(handle);
}

// A tween on a missing transform would write through a null pointer; it is refused, and the
// returned handle reads as inactive so callers' completion logic simply never runs.
bool Refuse(const Transform* transform, const char* what) {
  if (transform) return false;
  Debug::LogError(std::string("Tweens::") + what + ": the transform is null; no tween started");
  return true;
}

template <class T>
std::unique_ptr<detail::TweenDriver> Value(std::function<T()> get, std::function<void(T)> set, T end) {
  return std::make_unique<detail::ValueDriver<T>>(std::move(get), std::move(set), end);
}

// One component of a Vec3 property; the other components are read at write time so that tweens on
// different axes of the same property can run together.
std::unique_ptr<detail::TweenDriver> Axis(std::function<Vec3()> get, std::function<void(Vec3)> set, int axis,
                                          float end) {
  // Returns a reference into the caller's Vec3, so the same lambda can read a component or
  // overwrite it; an axis other than 0 or 1 means z.
  auto component = [axis](Vec3& v) -> float& { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); };
  return Value<float>(
      [get, component] {
        Vec3 v = get();
        return component(v);
      },
      [get, set, component](float value) {
        // From (0, 0, 0), MoveX writing 3 gives (3, 0, 0) and MoveY writing 5 then gives (3, 5,
        // 0); a vector kept from the start would put x back to 0.
        Vec3 v = get();
        component(v) = value;
        set(v);
      },
      end);
}

// This and the helpers below only copy the pointer; the transform is not touched until the
// returned function runs. That lets the axis factories build them before AxisTween has checked for
// null. The raw pointer does not keep the transform alive, so the functions must not run after it
// is destroyed.
std::function<Vec3()> WorldPosition(Transform* t) {
  return [t] { return t->position(); };
}
std::function<void(Vec3)> SetWorldPosition(Transform* t) {
  return [t](Vec3 v) { t->SetPosition(v); };
}
std::function<Vec3()> LocalPosition(Transform* t) {
  return [t] { return t->localPosition(); };
}
std::function<void(Vec3)> SetLocalPosition(Transform* t) {
  return [t](Vec3 v) { t->SetLocalPosition(v); };
}
std::function<Vec3()> LocalScale(Transform* t) {
  return [t] { return t->localScale(); };
}
std::function<void(Vec3)> SetLocalScale(Transform* t) {
  return [t](Vec3 v) { t->SetLocalScale(v); };
}

// An axis of 0, 1 or 2 picks x, y or z. A refused call returns a default Tween and nothing reaches
// the system.
Tween AxisTween(Transform* t, const char* what, std::function<Vec3()> get, std::function<void(Vec3)> set, int axis,
                float end, float duration) {
  if (Refuse(t, what)) return {};
  return Start(Axis(std::move(get), std::move(set), axis, end), duration, t);
}

}  // namespace

// The start position is not read here. The driver reads it through the getter in Capture, so
// moving the transform between this call and that capture changes where the tween starts.
Tween Move(Transform* t, Vec3 end, float duration) {
  if (Refuse(t, "Move")) return {};
  return Start(Value<Vec3>(WorldPosition(t), SetWorldPosition(t), end), duration, t);
}
Tween MoveX(Transform* t, float end, float d) {
  return AxisTween(t, "MoveX", WorldPosition(t), SetWorldPosition(t), 0, end, d);
}
Tween MoveY(Transform* t, float end, float d) {
  return AxisTween(t, "MoveY", WorldPosition(t), SetWorldPosition(t), 1, end, d);
}
Tween MoveZ(Transform* t, float end, float d) {
  return AxisTween(t, "MoveZ", WorldPosition(t), SetWorldPosition(t), 2, end, d);
}

Tween LocalMove(Transform* t, Vec3 end, float duration) {
  if (Refuse(t, "LocalMove")) return {};
  return Start(Value<Vec3>(LocalPosition(t), SetLocalPosition(t), end), duration, t);
}
Tween LocalMoveX(Transform* t, float end, float d) {
  return AxisTween(t, "LocalMoveX", LocalPosition(t), SetLocalPosition(t), 0, end, d);
}
Tween LocalMoveY(Transform* t, float end, float d) {
  return AxisTween(t, "LocalMoveY", LocalPosition(t), SetLocalPosition(t), 1, end, d);
}
Tween LocalMoveZ(Transform* t, float end, float d) {
  return AxisTween(t, "LocalMoveZ", LocalPosition(t), SetLocalPosition(t), 2, end, d);
}

Tween Scale(Transform* t, Vec3 end, float duration) {
  if (Refuse(t, "Scale")) return {};
  return Start(Value<Vec3>(LocalScale(t), SetLocalScale(t), end), duration, t);
}
Tween Scale(Transform* t, float end, float duration) { return Scale(t, Vec3{end, end, end}, duration); }
Tween ScaleX(Transform* t, float end, float d) {
  return AxisTween(t, "ScaleX", LocalScale(t), SetLocalScale(t), 0, end, d);
}
Tween ScaleY(Transform* t, float end, float d) {
  return AxisTween(t, "ScaleY", LocalScale(t), SetLocalScale(t), 1, end, d);
}
Tween ScaleZ(Transform* t, float end, float d) {
  return AxisTween(t, "ScaleZ", LocalScale(t), SetLocalScale(t), 2, end, d);
}

// The Euler driver stores its turn per axis in degrees, so with FastBeyond360 it can carry more
// than a full turn, which a single end quaternion cannot express.
Tween LocalRotate(Transform* t, Vec3 endEuler, float duration, RotateMode mode) {
  if (Refuse(t, "LocalRotate")) return {};
  return Start(std::make_unique<detail::EulerRotateDriver>([t] { return t->localRotation(); },
                                                           [t](Quat q) { t->SetLocalRotation(q); }, endEuler, mode),
               duration, t);
}

Tween Rotate(Transform* t, Vec3 endEuler, float duration, RotateMode mode) {
  if (Refuse(t, "Rotate")) return {};
  return Start(std::make_unique<detail::EulerRotateDriver>([t] { return t->rotation(); },
                                                           [t](Quat q) { t->SetRotation(q); }, endEuler, mode),
               duration, t);
}

// QuatRotateDriver ignores the loop increments, so incremental loops replay the same arc; the
// Euler driver used above does add them up.
Tween LocalRotateQuaternion(Transform* t, Quat end, float duration) {
  if (Refuse(t, "LocalRotateQuaternion")) return {};
  return Start(std::make_unique<detail::QuatRotateDriver>([t] { return t->localRotation(); },
                                                          [t](Quat q) { t->SetLocalRotation(q); }, end),
               duration, t);
}

// The ease is set to linear because the driver spaces its offsets evenly over progress; a curved
// ease would make the shakes quicker in some parts and slower in others. The driver gets the
// duration too, to work out how many offsets to make.
Tween ShakePosition(Transform* t, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
  if (Refuse(t, "ShakePosition")) return {};
  return Start(std::make_unique<detail::ShakeDriver>(t, detail::ShakeDriver::Kind::LocalPosition, duration, strength,
                                                     vibrato, randomness, fadeOut),
               duration, t)
      .SetEase(Ease::Linear);
}

Tween ShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  return ShakePosition(t, duration, Vec3{strength, strength, 0.0f}, vibrato, randomness, fadeOut);
}

Tween ShakeRotation(Transform* t, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
  if (Refuse(t, "ShakeRotation")) return {};
  return Start(std::make_unique<detail::ShakeDriver>(t, detail::ShakeDriver::Kind::LocalRotation, duration, strength,
                                                     vibrato, randomness, fadeOut),
               duration, t)
      .SetEase(Ease::Linear);
}

Tween ShakeRotation(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  return ShakeRotation(t, duration, Vec3{0.0f, 0.0f, strength}, vibrato, randomness, fadeOut);
}

// Linear here as well: the half-swings are evenly spaced in progress, and the decay is already
// part of the driver.
Tween PunchScale(Transform* t, Vec3 punch, float duration, int vibrato, float elasticity) {
  if (Refuse(t, "PunchScale")) return {};
  return Start(std::make_unique<detail::PunchScaleDriver>(t, punch, vibrato, elasticity), duration, t)
      .SetEase(Ease::Linear);
}

Tween Fade(const Object* target, std::function<float()> getAlpha, std::function<void(float)> setAlpha, float endAlpha,
           float duration) {
  return Start(Value<float>(std::move(getAlpha), std::move(setAlpha), endAlpha), duration, target);
}

Tween ColorTo(const Object* target, std::function<Color()> getter, std::function<void(Color)> setter, Color end,
              float duration) {
  return Start(Value<Color>(std::move(getter), std::move(setter), end), duration, target);
}

Tween To(std::function<float()> g, std::function<void(float)> s, float end, float d) {
  return Start(Value<float>(std::move(g), std::move(s), end), d, nullptr);
}
Tween To(std::function<int()> g, std::function<void(int)> s, int end, float d) {
  return Start(std::make_unique<detail::IntDriver>(std::move(g), std::move(s), end, false), d, nullptr);
}
Tween To(std::function<Vec2()> g, std::function<void(Vec2)> s, Vec2 end, float d) {
  return Start(Value<Vec2>(std::move(g), std::move(s), end), d, nullptr);
}
Tween To(std::function<Vec3()> g, std::function<void(Vec3)> s, Vec3 end, float d) {
  return Start(Value<Vec3>(std::move(g), std::move(s), end), d, nullptr);
}
Tween To(std::function<Color()> g, std::function<void(Color)> s, Color end, float d) {
  return Start(Value<Color>(std::move(g), std::move(s), end), d, nullptr);
}

// The getter is a constant, so the count does not depend on what the label shows. The true flag
// skips a value equal to the last one written: counting 0 to 3 over 60 updates, with an ease that
// never turns back, calls the setter at most four times.
Tween CountUp(int from, int to, float duration, std::function<void(int)> setter) {
  return Start(std::make_unique<detail::IntDriver>([from] { return from; }, std::move(setter), to, true), duration,
               nullptr);
}

::eng::Sequence Sequence() {
  auto core = std::make_shared<TweenCore>(CoreKind::Sequence);
  core->ease = Ease::Linear;
  std::weak_ptr<TweenCore> handle = core;
  TweenSystem::Current().Add(std::move(core));
  return ::eng::Sequence(handle);
}

// No driver is attached: the tween only lets its duration pass, and fn runs as its completion. The
// fields are set before Add, so the system receives a finished setup. Negative seconds become 0.
Tween DelayedCall(float seconds, std::function<void()> fn, bool realTime) {
  auto core = std::make_shared<TweenCore>(CoreKind::Tweener);
  core->duration = seconds > 0.0f ? seconds : 0.0f;
  core->ease = Ease::Linear;
  core->realTime = realTime;
  core->onComplete = std::move(fn);
  std::weak_ptr<TweenCore> handle = core;
  TweenSystem::Current().Add(std::move(core));
  return Tween(handle);
}

// The lookups act on the World that is current at the time of the call.
int Kill(const TweenId& id, bool complete) { return TweenSystem::Current().Kill(id, complete); }
int KillTarget(const Object* target, bool complete) { return TweenSystem::Current().KillTarget(target, complete); }
int KillAll(bool complete) { return TweenSystem::Current().KillAll(complete); }
int Complete(const TweenId& id) { return TweenSystem::Current().Complete(id); }
int CompleteTarget(const Object* target) { return TweenSystem::Current().CompleteTarget(target); }
bool IsTweening(const TweenId& id, bool playingOnly) { return TweenSystem::Current().IsTweening(id, playingOnly); }
bool IsTweeningTarget(const Object* target, bool playingOnly) {
  return TweenSystem::Current().IsTweeningTarget(target, playingOnly);
}

}  // namespace eng::Tweens
