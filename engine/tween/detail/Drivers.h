// Drivers: the value kinds a tweener can animate (numbers, vectors, colours, rotations, shakes).
// Internal to engine/tween. Depends on Math, Random and TweenCore.
#pragma once

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/detail/TweenCore.h"

namespace eng::detail {

/// Arithmetic the generic value driver needs, per value type.
template <class T>
struct ValueOps;

template <>
struct ValueOps<float> {
  static float Add(float a, float b) { return a + b; }
  static float Sub(float a, float b) { return a - b; }
  static float Scale(float a, float s) { return a * s; }
  static float Length(float a) { return std::fabs(a); }
};

template <>
struct ValueOps<Vec2> {
  static Vec2 Add(Vec2 a, Vec2 b) { return a + b; }
  static Vec2 Sub(Vec2 a, Vec2 b) { return a - b; }
  static Vec2 Scale(Vec2 a, float s) { return a * s; }
  static float Length(Vec2 a) { return a.Magnitude(); }
};

template <>
struct ValueOps<Vec3> {
  static Vec3 Add(Vec3 a, Vec3 b) { return a + b; }
  static Vec3 Sub(Vec3 a, Vec3 b) { return a - b; }
  static Vec3 Scale(Vec3 a, float s) { return a * s; }
  static float Length(Vec3 a) { return a.Magnitude(); }
};

template <>
struct ValueOps<Color> {
  static Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
  static Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
  static Color Scale(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
  static float Length(Color a) { return std::sqrt(a.r * a.r + a.g * a.g + a.b * a.b + a.a * a.a); }
};

/// A value read through a getter and written through a setter, interpolated linearly by the eased
/// progress (so overshooting eases overshoot the value).
template <class T>
class ValueDriver final : public TweenDriver {
 public:
  using Ops = ValueOps<T>;
  ValueDriver(std::function<T()> getter, std::function<void(T)> setter, T endValue)
      : _get(std::move(getter)), _set(std::move(setter)), _param(endValue) {}

  void Capture(bool relative) override {
    if (_captured) return;
    _start = _get();
    _end = relative ? Ops::Add(_start, _param) : _param;
    _change = Ops::Sub(_end, _start);
    _captured = true;
  }
  bool CaptureFrom(bool relative) override {
    _end = _get();
    _start = relative ? Ops::Add(_end, _param) : _param;
    _change = Ops::Sub(_end, _start);
    _captured = true;
    _set(_start);
    return true;
  }
  void Apply(float e, int increments) override {
    _set(Ops::Add(_start, Ops::Scale(_change, e + static_cast<float>(increments))));
  }
  float Distance() const override { return Ops::Length(_change); }

 private:
  std::function<T()> _get;
  std::function<void(T)> _set;
  T _param;
  T _start{}, _end{}, _change{};
  bool _captured = false;
};

/// An integer run: the value is the rounded interpolation. With `onlyOnChange` the setter is called
/// only when the integer differs from the last one written (count-up labels).
class IntDriver final : public TweenDriver {
 public:
  IntDriver(std::function<int()> getter, std::function<void(int)> setter, int endValue, bool onlyOnChange)
      : _get(std::move(getter)), _set(std::move(setter)), _param(endValue), _onlyOnChange(onlyOnChange) {}

  void Capture(bool relative) override {
    if (_captured) return;
    _start = _get();
    _end = relative ? _start + _param : _param;
    _captured = true;
  }
  bool CaptureFrom(bool relative) override {
    _end = _get();
    _start = relative ? _end + _param : _param;
    _captured = true;
    Write(_start);
    return true;
  }
  void Apply(float e, int increments) override {
    const double change = static_cast<double>(_end) - static_cast<double>(_start);
    Write(_start + static_cast<int>(std::lround(change * (static_cast<double>(e) + increments))));
  }
  float Distance() const override { return std::fabs(static_cast<float>(_end) - static_cast<float>(_start)); }

 private:
  void Write(int v) {
    if (_onlyOnChange && _last && *_last == v) return;
    _last = v;
    _set(v);
  }
  std::function<int()> _get;
  std::function<void(int)> _set;
  int _param;
  int _start = 0, _end = 0;
  bool _onlyOnChange;
  bool _captured = false;
  std::optional<int> _last;
};

/// A rotation by Euler angles (degrees), interpolated per axis and written as a quaternion.
class EulerRotateDriver final : public TweenDriver {
 public:
  EulerRotateDriver(std::function<Quat()> getter, std::function<void(Quat)> setter, Vec3 endEuler, RotateMode mode)
      : _get(std::move(getter)), _set(std::move(setter)), _param(endEuler), _mode(mode) {}

  void Capture(bool relative) override;
  bool CaptureFrom(bool relative) override;
  void Apply(float e, int increments) override;
  float Distance() const override { return _delta.Magnitude(); }

 private:
  Vec3 DeltaTo(Vec3 from, Vec3 to) const;
  std::function<Quat()> _get;
  std::function<void(Quat)> _set;
  Vec3 _param;
  RotateMode _mode;
  Vec3 _start{}, _delta{};
  bool _captured = false;
};

/// A rotation towards a quaternion, the shorter way (normalised linear blend, unclamped so that
/// overshooting eases swing past the end).
class QuatRotateDriver final : public TweenDriver {
 public:
  QuatRotateDriver(std::function<Quat()> getter, std::function<void(Quat)> setter, Quat end)
      : _get(std::move(getter)), _set(std::move(setter)), _param(end) {}

  void Capture(bool relative) override;
  bool CaptureFrom(bool relative) override;
  void Apply(float e, int increments) override;
  float Distance() const override { return Quat::Angle(_start, _end); }

 private:
  std::function<Quat()> _get;
  std::function<void(Quat)> _set;
  Quat _param;
  Quat _start{}, _end{};
  bool _captured = false;
};

/// Random offsets around the start value that fade out and end exactly on the start value.
/// Used for position shakes (offsets in units) and rotation shakes (offsets in degrees).
class ShakeDriver final : public TweenDriver {
 public:
  enum class Kind { LocalPosition, LocalRotation };
  ShakeDriver(Transform* transform, Kind kind, float duration, Vec3 strength, int vibrato, float randomness,
              bool fadeOut);

  void Capture(bool relative) override;
  void Apply(float e, int increments) override;

 private:
  Transform* _transform;
  Kind _kind;
  float _duration;
  Vec3 _strength;
  int _vibrato;
  float _randomness;
  bool _fadeOut;
  Vec3 _startPosition{};
  Quat _startRotation{};
  std::vector<Vec3> _waypoints;
  bool _captured = false;
};

/// A decaying oscillation of the local scale towards `punch` and back, ending on the start scale.
class PunchScaleDriver final : public TweenDriver {
 public:
  PunchScaleDriver(Transform* transform, Vec3 punch, int vibrato, float elasticity)
      : _transform(transform), _punch(punch), _vibrato(vibrato < 1 ? 1 : vibrato), _elasticity(elasticity) {}

  void Capture(bool relative) override;
  void Apply(float e, int increments) override;

 private:
  Transform* _transform;
  Vec3 _punch;
  int _vibrato;
  float _elasticity;
  Vec3 _start{};
  bool _captured = false;
};

}  // namespace eng::detail
