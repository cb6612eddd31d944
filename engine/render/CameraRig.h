// CameraRig: a virtual camera that drives the main camera — follows a target with damping inside
// level bounds, leads in the direction the target moves, keeps the height of the ground the target
// stands on through a jump, stops following when told, and shakes. Depends on Camera and the core.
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
  /// Half sizes of a box around the view centre inside which the target moves without the camera
  /// (the vertical half is not used while `riseThreshold` is set).
  Vec2 deadZone{0.5f, 1.0f};
  /// How far the view runs ahead of the target in the direction it last moved sideways, world units
  /// (0: no lead). The lead swings to the other side over `lookAheadDamping` when the target turns,
  /// and stays while the target stands.
  float lookAhead = 0.0f;
  /// Time constant of the lead's swing, seconds.
  float lookAheadDamping = 0.5f;
  /// Ground-keeping follow on y when above 0: the view holds the height of the last place the target
  /// stood still on (for `settleTime`) and rises only when the target lands higher or climbs more than
  /// `riseThreshold` units above that place; it follows down at once when the target goes below it.
  /// 0: the symmetric vertical dead zone.
  float riseThreshold = 0.0f;
  /// How long the target's height must hold (within 0.01 units) for it to count as standing, seconds.
  float settleTime = 0.1f;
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

  /// The position the camera aims for given its current centre (dead zone, offset, lead, the held
  /// ground height, bounds).
  Vec2 DesiredPosition(const Camera& camera, Vec2 current) const;
  /// The current lead on x (world units, negative to the left).
  float lead() const { return _lead; }
  /// The ground height the view holds to (the target's y when it last stood still).
  float groundY() const { return _groundY; }

 private:
  friend class CameraSystem;
  /// Moves `camera` one frame of `dt` seconds towards this rig's target (CameraSystem, after Update).
  void UpdateCamera(Camera& camera, float dt);
  /// Follows the target's motion this frame: the lead's direction and the held ground height.
  void Track(Vec2 target, float dt);
  /// Resets the tracking to the target's place (a snap).
  void ResetTracking(Vec2 target);

  bool _following = true;
  bool _snap = true;
  Vec2 _lastTarget{};
  float _leadDir = 1.0f, _lead = 0.0f;
  float _groundY = 0.0f, _stillTime = 0.0f, _stillY = 0.0f;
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
