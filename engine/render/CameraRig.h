// CameraRig: a virtual camera that drives the main camera — follows a target with damping inside
// level bounds, stops following when told, and shakes. Depends on Camera and the core.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace eng {

class Camera;
class Transform;

/// A virtual camera. The enabled rig with the highest `priority` (the first one on ties) is the
/// active one and moves the main camera once per frame, after Update and the animators and before
/// LateUpdate (so LateUpdate code such as parallax layers reads this frame's camera). Disabling the
/// rig, or `SetFollowing(false)`, leaves the camera where it is: the view stops following.
/// Damping and shake use scaled game time (a time scale of 0 freezes them). Main thread only.
class CameraRig : public Component {
 public:
  std::string KindName() const override { return "CameraRig"; }

  /// What to follow (usually the player). Null: the camera stays.
  Ref<Transform> follow;
  /// Offset of the view centre from the target, world units.
  Vec2 offset{0.0f, 1.5f};
  /// Time constants of the approach on x and y, seconds (0: exact, no lag).
  Vec2 damping{0.12f, 0.25f};
  /// Half sizes of a box around the view centre inside which the target moves without the camera.
  Vec2 deadZone{0.5f, 1.0f};
  /// Keep the view inside `bounds` (world units, x, y = lower-left).
  bool useBounds = false;
  Rect bounds{};
  /// Among enabled rigs, the highest priority drives the camera.
  int priority = 10;

  void Awake() override;
  void OnEnable() override;

  /// Starts following a target, jumping there on the next update when `snap`.
  void Follow(Transform* target, bool snap = true);
  /// Stops or resumes following the current target without losing it.
  void SetFollowing(bool following);
  bool isFollowing() const { return _following; }
  /// Puts the camera on the target at once at the next update (no damping).
  void Snap() { _snap = true; }
  /// Shakes the view for `duration` seconds with `strength` world units, fading out.
  void Shake(float duration, float strength);

  /// The position the camera aims for given its current centre (dead zone, offset, bounds).
  Vec2 DesiredPosition(const Camera& camera, Vec2 current) const;

 private:
  friend class CameraSystem;
  /// Moves `camera` one frame of `dt` seconds towards this rig's target (CameraSystem, after Update).
  void UpdateCamera(Camera& camera, float dt);

  bool _following = true;
  bool _snap = true;
  float _shakeTime = 0.0f, _shakeDuration = 0.0f, _shakeStrength = 0.0f;
  std::uint32_t _shakeSeed = 0x9E3779B9u;
};

/// Runs the active camera rig each frame (EngineSystem::OnAfterUpdate, after tweens and animators).
class CameraSystem : public EngineSystem {
 public:
  void OnAfterUpdate() override;
  int Order() const override { return 100; }
  /// The rig that drives the camera this frame, or nullptr.
  static CameraRig* ActiveRig();
};

}  // namespace eng
