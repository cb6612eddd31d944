// Tweens: the factory functions that start tweens, sequences and delayed calls, and the lookups
// that complete or kill them by id or target. Depends on Tween, TweenSystem and the core's Transform.
#pragma once

#include <concepts>
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace eng {

/// An object whose colour can be read and written (`color()` / `SetColor(Color)`), e.g. UI images
/// and sprite renderers.
template <class T>
concept ColorAccess = requires(T& t, Color c) {
  { t.color() } -> std::convertible_to<Color>;
  t.SetColor(c);
};

/// An object with a public `color` field (e.g. UI graphics).
template <class T>
concept ColorField = requires(T& t) {
  { t.color } -> std::convertible_to<Color>;
};

/// Factories for the tweens of the current World. Every tween plays at once (after its delay), on
/// game time in the normal phase, with the out-quad ease, and is killed when it finishes; chain the
/// options on the returned handle. Durations are in seconds. Tweens made on a Transform target it:
/// they stop silently when its object is destroyed. Main thread only; a World must exist.
namespace Tweens {

// ---- transforms ----
/// Moves the world position to `end`.
Tween Move(Transform* transform, Vec3 end, float duration);
/// Moves one axis of the world position (the other axes stay free for other tweens).
Tween MoveX(Transform* transform, float end, float duration);
Tween MoveY(Transform* transform, float end, float duration);
Tween MoveZ(Transform* transform, float end, float duration);
/// Moves the local position to `end`.
Tween LocalMove(Transform* transform, Vec3 end, float duration);
/// Moves one axis of the local position.
Tween LocalMoveX(Transform* transform, float end, float duration);
Tween LocalMoveY(Transform* transform, float end, float duration);
Tween LocalMoveZ(Transform* transform, float end, float duration);
/// Scales the local scale to `end`.
Tween Scale(Transform* transform, Vec3 end, float duration);
/// Scales every axis of the local scale to `end`.
Tween Scale(Transform* transform, float end, float duration);
/// Scales one axis of the local scale.
Tween ScaleX(Transform* transform, float end, float duration);
Tween ScaleY(Transform* transform, float end, float duration);
Tween ScaleZ(Transform* transform, float end, float duration);
/// Rotates the local rotation to Euler angles `endEuler` (degrees).
Tween LocalRotate(Transform* transform, Vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
/// Rotates the world rotation to Euler angles `endEuler` (degrees).
Tween Rotate(Transform* transform, Vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
/// Rotates the local rotation to `end`, the shorter way.
Tween LocalRotateQuaternion(Transform* transform, Quat end, float duration);
/// Shakes the local position by random offsets of up to `strength` units per axis, `vibrato` shakes
/// per second, `randomness` degrees of spread (0..180) between successive directions; with
/// `fadeOut` the offsets shrink over the duration. Ends exactly at the start position. Linear ease.
Tween ShakePosition(Transform* transform, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
/// The same with `strength` units on x and y (the playing plane; z is left alone).
Tween ShakePosition(Transform* transform, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
/// Shakes the local rotation by up to `strength` degrees per axis; ends at the start rotation.
Tween ShakeRotation(Transform* transform, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
/// The same with `strength` degrees about the view axis (z) only.
Tween ShakeRotation(Transform* transform, float duration, float strength = 90, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
/// Pulses the local scale towards start + `punch` and back, `vibrato` half-swings decaying to rest;
/// swings back past the start are scaled by `elasticity` (0..1). Ends at the start scale. Linear ease.
Tween PunchScale(Transform* transform, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);

// ---- colours and alpha of anything ----
/// Fades an alpha read and written through callbacks (`target` may be null; set it so the tween
/// stops when the object goes).
Tween Fade(const Object* target, std::function<float()> getAlpha, std::function<void(float)> setAlpha, float endAlpha,
           float duration);
/// Fades the alpha of an object with `color()` / `SetColor()`.
template <ColorAccess T>
Tween Fade(T* object, float endAlpha, float duration) {
  return Fade(
      object, [object] { return static_cast<Color>(object->color()).a; },
      [object](float a) {
        Color c = object->color();
        c.a = a;
        object->SetColor(c);
      },
      endAlpha, duration);
}
/// Fades the alpha of an object with a public `color` field.
template <ColorField T>
Tween Fade(T* object, float endAlpha, float duration) {
  return Fade(
      object, [object] { return object->color.a; }, [object](float a) { object->color.a = a; }, endAlpha, duration);
}
/// Tweens a colour read and written through callbacks.
Tween ColorTo(const Object* target, std::function<Color()> getter, std::function<void(Color)> setter, Color end,
              float duration);
/// Tweens the colour of an object with `color()` / `SetColor()`.
template <ColorAccess T>
Tween ColorTo(T* object, Color end, float duration) {
  return ColorTo(
      object, [object] { return static_cast<Color>(object->color()); }, [object](Color c) { object->SetColor(c); }, end,
      duration);
}

/// Tweens the public `color` field of an object.
template <ColorField T>
Tween ColorTo(T* object, Color end, float duration) {
  return ColorTo(
      object, [object] { return object->color; }, [object](Color c) { object->color = c; }, end, duration);
}

// ---- generic values ----
/// Tweens any float through a getter and a setter (the setter is called on every update).
Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
/// Tweens an integer (rounded interpolation; the setter is called on every update).
Tween To(std::function<int()> getter, std::function<void(int)> setter, int end, float duration);
Tween To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end, float duration);
Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float duration);
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
/// Counts an integer from `from` to `to` (rounded interpolation); `setter` receives each new value
/// once, starting with `from`, and always ends with `to`. For number labels.
Tween CountUp(int from, int to, float duration, std::function<void(int)> setter);

// ---- time lines and timers ----
/// A new, empty sequence (linear ease on its time line unless set).
::eng::Sequence Sequence();
/// Calls `fn` after `seconds` of game time (or real time). Killable by id or target like any tween;
/// a kill before the time prevents the call.
Tween DelayedCall(float seconds, std::function<void()> fn, bool realTime = false);

// ---- lookups ----
/// Kills the tweens with this id (top-level ones; nested tweens go with their sequence). With
/// `complete` they jump to their end first and fire their completion. Returns how many.
int Kill(const TweenId& id, bool complete = false);
/// Kills the tweens whose target is `target`.
int KillTarget(const Object* target, bool complete = false);
/// Kills every tween of the World.
int KillAll(bool complete = false);
/// Jumps the tweens with this id to their end (completion fires); endless loops are left alone.
int Complete(const TweenId& id);
/// Jumps the tweens whose target is `target` to their end.
int CompleteTarget(const Object* target);
/// Whether an active tween has this id (and, with `playingOnly`, is not paused or finished).
bool IsTweening(const TweenId& id, bool playingOnly = false);
/// Whether an active tween targets `target`.
bool IsTweeningTarget(const Object* target, bool playingOnly = false);

}  // namespace Tweens
}  // namespace eng
