// Drivers: rotations, shakes and punches (the generic value drivers live in the header).
#include "engine/tween/detail/Drivers.h"

#include <algorithm>

#include "engine/core/Random.h"

namespace eng::detail {
namespace {

// Turns eased progress into rotations, shakes and scale pulses. Capture must run before Apply: it
// stores the start, and a repeat call does nothing, so later loops keep the same base. For
// rotations, CaptureFrom instead takes the current value as the end and writes the start at once.
// The shake draws its random offsets in Capture, so Apply depends on progress alone.
Quat BlendUnclamped(Quat a, Quat b, float t) {
  // A quaternion and its negative are the same rotation; flipping b when the dot product is
  // negative makes the blend take the shorter arc.
  if (Quat::Dot(a, b) < 0.0f) b = Quat(-b.x, -b.y, -b.z, -b.w);
  const float u = 1.0f - t;
  return Quat(a.x * u + b.x * t, a.y * u + b.y * t, a.z * u + b.z * t, a.w * u + b.w * t).Normalized();
}

}  // namespace

// From 350 to 10 degrees, Fast gives +20 and FastBeyond360 gives -340.
Vec3 EulerRotateDriver::DeltaTo(Vec3 from, Vec3 to) const {
  if (_mode == RotateMode::FastBeyond360) return to - from;
  return {Mathf::DeltaAngle(from.x, to.x), Mathf::DeltaAngle(from.y, to.y), Mathf::DeltaAngle(from.z, to.z)};
}

void EulerRotateDriver::Capture(bool relative) {
  if (_captured) return;
  _start = _get().EulerAngles();
  // A relative value is used as the turn itself, unshortened, so 720 turns twice even in Fast
  // mode.
  _delta = relative ? _param : DeltaTo(_start, _param);
  _captured = true;
}

bool EulerRotateDriver::CaptureFrom(bool relative) {
  const Vec3 end = _get().EulerAngles();
  _start = relative ? end + _param : _param;
  _delta = DeltaTo(_start, end);
  _captured = true;
  _set(Quat::Euler(_start));
  return true;
}

void EulerRotateDriver::Apply(float e, int increments) {
  // With a delta of 90, two increments and e = 0.5, the angle is start + 225.
  _set(Quat::Euler(_start + _delta * (e + static_cast<float>(increments))));
}

void QuatRotateDriver::Capture(bool relative) {
  if (_captured) return;
  _start = _get();
  _end = relative ? _start * _param : _param;
  _captured = true;
}

bool QuatRotateDriver::CaptureFrom(bool relative) {
  _end = _get();
  _start = relative ? _end * _param : _param;
  _captured = true;
  _set(_start);
  return true;
}

void QuatRotateDriver::Apply(float e, int /*increments*/) {
  // Writes the stored end itself, not a blend that rounding or the sign flip could alter.
  if (e == 1.0f) {
    _set(_end);
    return;
  }
  _set(BlendUnclamped(_start, _end, e));
}

ShakeDriver::ShakeDriver(Transform* transform, Kind kind, float duration, Vec3 strength, int vibrato, float randomness,
                         bool fadeOut)
    : _transform(transform),
      _kind(kind),
      _duration(duration),
      _strength(strength),
      _vibrato(std::max(0, vibrato)),
      _randomness(std::clamp(randomness, 0.0f, 180.0f)),
      _fadeOut(fadeOut) {}

void ShakeDriver::Capture(bool /*relative*/) {
  if (_captured) return;
  _captured = true;
  _startPosition = _transform->localPosition();
  _startRotation = _transform->localRotation();
  // `vibrato` is shakes per second; at least one offset and the way back.
  const int count = std::max(2, static_cast<int>(static_cast<float>(_vibrato) * _duration));
  // The loop below stops one short, so the last entry stays zero and brings the shake back to the
  // start.
  _waypoints.assign(static_cast<std::size_t>(count), Vec3{});
  float angle = Random::Range(0.0f, 360.0f);
  for (int i = 0; i < count - 1; ++i) {
    // Each offset points roughly opposite the previous one; randomness widens the spread.
    if (i > 0) angle += 180.0f + Random::Range(-_randomness, _randomness);
    // With five waypoints the four offsets are weighted 1, 0.75, 0.5 and 0.25.
    const float decay = _fadeOut ? static_cast<float>(count - 1 - i) / static_cast<float>(count - 1) : 1.0f;
    const float rad = angle * Mathf::kDeg2Rad;
    const float zSign = i % 2 == 0 ? 1.0f : -1.0f;
    const float z = zSign * (1.0f - Random::Range(0.0f, _randomness / 180.0f));
    const Vec3 direction{std::cos(rad), std::sin(rad), z};
    _waypoints[static_cast<std::size_t>(i)] = Vec3::Scale(_strength, direction) * decay;
  }
}

void ShakeDriver::Apply(float e, int /*increments*/) {
  const int count = static_cast<int>(_waypoints.size());
  if (count == 0) return;
  const float x = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(count);
  // With five waypoints, e = 0.5 gives x = 2.5, halfway from waypoint 1 to waypoint 2. At e = 1, x
  // is 5 and the cap holds segment at 4 with f = 1, which is the zero waypoint.
  const int segment = std::min(static_cast<int>(x), count - 1);
  const float f = x - static_cast<float>(segment);
  const Vec3 a = segment == 0 ? Vec3{} : _waypoints[static_cast<std::size_t>(segment - 1)];
  const Vec3 b = _waypoints[static_cast<std::size_t>(segment)];
  const Vec3 offset = a + (b - a) * f;
  if (_kind == Kind::LocalPosition) {
    _transform->SetLocalPosition(_startPosition + offset);
  } else {
    _transform->SetLocalRotation(_startRotation * Quat::Euler(offset));
  }
}

void PunchScaleDriver::Capture(bool /*relative*/) {
  if (_captured) return;
  _captured = true;
  _start = _transform->localScale();
}

void PunchScaleDriver::Apply(float e, int /*increments*/) {
  const float t = std::clamp(e, 0.0f, 1.0f);
  // `vibrato` half-waves under a linear decay; swings back past the start are scaled by elasticity.
  float wave = std::sin(Mathf::kPi * static_cast<float>(_vibrato) * t) * (1.0f - t);
  // An elasticity of 0 removes the swings past the start; 1 keeps them at full size.
  if (wave < 0.0f) wave *= _elasticity;
  if (t >= 1.0f) wave = 0.0f;
  _transform->SetLocalScale(_start + _punch * wave);
}

}  // namespace eng::detail
