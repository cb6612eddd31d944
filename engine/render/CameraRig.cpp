// CameraRig: follow, dead zone, lead, held ground height, damping, bounds and shake.
#include "engine/render/CameraRig.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace eng {

void CameraRig::Awake() { World::Current().GetOrAddSystem<CameraSystem>(); }

void CameraRig::OnEnable() { _snap = true; }

void CameraRig::Follow(Transform* target, bool snap) {
  follow = target;
  _following = true;
  if (snap) _snap = true;
}

void CameraRig::SetFollowing(bool following) { _following = following; }

void CameraRig::Shake(float duration, float strength) {
  _shakeDuration = duration > 0 ? duration : 0;
  _shakeTime = 0;
  _shakeStrength = strength;
}

namespace {
// The target where it is drawn this frame (smoothed between fixed steps when a renderer draws).
Vec2 Aim(const Transform& target) {
  const RenderSystem* render = World::Current().GetSystem<RenderSystem>();
  return (render ? render->DrawnPosition(target) : target.position()).xy();
}

// Exponential approach over `dt` with time constant `tau`: frame-rate independent, never overshoots.
float Approach(float current, float want, float tau, float dt) {
  if (tau <= 0.0f) return want;
  return current + (want - current) * (1.0f - std::exp(-dt / tau));
}

// Below this sideways speed (units/s) the target counts as standing for the lead.
constexpr float kLeadMinSpeed = 0.5f;
// Height changes within this (units) count as standing still.
constexpr float kStillTolerance = 0.01f;
}  // namespace

void CameraRig::ResetTracking(Vec2 target) {
  _lastTarget = target;
  _lead = _leadDir * lookAhead;
  _groundY = _stillY = target.y;
  _stillTime = 0.0f;
}

void CameraRig::Track(Vec2 target, float dt) {
  const float dx = target.x - _lastTarget.x;
  if (dt > 0.0f && std::fabs(dx) > kLeadMinSpeed * dt) _leadDir = dx > 0.0f ? 1.0f : -1.0f;
  _lead = Approach(_lead, _leadDir * lookAhead, lookAheadDamping, dt);
  if (std::fabs(target.y - _stillY) <= kStillTolerance) {
    _stillTime += dt;
  } else {
    _stillY = target.y;
    _stillTime = 0.0f;
  }
  // Standing (a landing, higher or lower) sets the held height; going below it follows at once.
  if (_stillTime >= settleTime) _groundY = _stillY;
  if (target.y < _groundY) _groundY = target.y;
  _lastTarget = target;
}

Vec2 CameraRig::DesiredPosition(const Camera& camera, Vec2 current) const {
  Vec2 want = current;
  if (Transform* t = follow.get()) {
    const Vec2 target = Aim(*t);
    Vec2 aim = target + offset;
    aim.x += _lead;
    // Only the part of the target's move that leaves the dead zone moves the camera.
    float dx = aim.x - current.x, dy = aim.y - current.y;
    if (dx > deadZone.x)
      want.x = aim.x - deadZone.x;
    else if (dx < -deadZone.x)
      want.x = aim.x + deadZone.x;
    if (riseThreshold > 0.0f) {
      // The held ground height, unless the target has climbed past the threshold above it.
      want.y = std::max(_groundY, target.y - riseThreshold) + offset.y;
    } else if (dy > deadZone.y) {
      want.y = aim.y - deadZone.y;
    } else if (dy < -deadZone.y) {
      want.y = aim.y + deadZone.y;
    }
  }
  if (useBounds) {
    const float halfH = camera.orthographicSize;
    const float halfW = halfH * Camera::kDesignWidth / Camera::kDesignHeight;
    auto clampAxis = [](float v, float lo, float hi) { return lo > hi ? (lo + hi) * 0.5f : Mathf::Clamp(v, lo, hi); };
    want.x = clampAxis(want.x, bounds.x + halfW, bounds.x + bounds.width - halfW);
    want.y = clampAxis(want.y, bounds.y + halfH, bounds.y + bounds.height - halfH);
  }
  return want;
}

void CameraRig::UpdateCamera(Camera& camera, float dt) {
  Transform* ct = camera.transform();
  Vec3 pos = ct->position();
  if (_following && follow.get()) {
    Vec2 cur = pos.xy();
    if (_snap) {
      // A snap centres the target with its lead (no dead-zone slack), then bounds apply.
      const Vec2 target = Aim(*follow);
      ResetTracking(target);
      Vec2 aim = target + offset;
      aim.x += _lead;
      cur = DesiredPosition(camera, aim);
      _snap = false;
    } else {
      Track(Aim(*follow), dt);
      Vec2 want = DesiredPosition(camera, cur);
      cur.x = Approach(cur.x, want.x, damping.x, dt);
      cur.y = Approach(cur.y, want.y, damping.y, dt);
    }
    ct->SetPosition({cur.x, cur.y, pos.z});
  }
  // Shake: a deterministic pseudo-random offset whose strength fades to 0 over the duration.
  camera.shakeOffset = {};
  if (_shakeTime < _shakeDuration) {
    _shakeTime += dt;
    float fade = 1.0f - Mathf::Clamp01(_shakeTime / _shakeDuration);
    auto next = [this]() {
      _shakeSeed ^= _shakeSeed << 13;
      _shakeSeed ^= _shakeSeed >> 17;
      _shakeSeed ^= _shakeSeed << 5;
      return static_cast<float>(_shakeSeed) / 4294967295.0f * 2.0f - 1.0f;
    };
    float sx = next(), sy = next();
    camera.shakeOffset = Vec2{sx, sy} * (_shakeStrength * fade);
  }
}

CameraRig* CameraSystem::ActiveRig() {
  CameraRig* best = nullptr;
  for (CameraRig* r : FindObjectsOfType<CameraRig>())
    if (r->isActiveAndEnabled() && (!best || r->priority > best->priority)) best = r;
  return best;
}

void CameraSystem::OnAfterUpdate() {
  Camera* cam = Camera::main();
  if (!cam) return;
  if (CameraRig* rig = ActiveRig())
    rig->UpdateCamera(*cam, Time::deltaTime());
  else
    cam->shakeOffset = {};
}

}  // namespace eng
