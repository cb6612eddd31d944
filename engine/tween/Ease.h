// Ease: the easing curves of tweens (progress 0..1 in, shaped progress out).
// Depends on the standard library only.
#pragma once

#include <functional>

namespace eng {

/// An easing curve. Every curve maps 0 to 0 and 1 to 1; Back and Elastic overshoot in between.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

/// A custom curve: progress in [0, 1] to shaped progress (it should map 0 to 0 and 1 to 1).
using EaseFunction = std::function<float(float)>;

/// The ease every tween uses unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
/// Default overshoot of the Back curves (about 10 % past the end for OutBack).
inline constexpr float kDefaultOvershoot = 1.70158f;
/// Default amplitude of the Elastic curves.
inline constexpr float kDefaultElasticAmplitude = 1.0f;
/// Default period of the Elastic curves, as a fraction of the duration.
inline constexpr float kDefaultElasticPeriod = 0.3f;

/// Shape settings of the curves that have any (Back overshoot, Elastic amplitude and period).
struct EaseParams {
  /// How far the Back curves swing past their ends (1.70158 gives about 10 % for OutBack).
  float overshoot = kDefaultOvershoot;
  /// Height of the Elastic swings; values below 1 are treated as 1.
  float amplitude = kDefaultElasticAmplitude;
  /// Length of one Elastic swing as a fraction of the duration (> 0).
  float period = kDefaultElasticPeriod;
};

/// Evaluates `ease` at progress `t` (clamped to [0, 1]). Pure function, any thread.
float EvaluateEase(Ease ease, float t, const EaseParams& params = {});

/// The curve's name as written in docs and data ("OutQuad"); "Unknown" for a value out of range.
const char* EaseName(Ease ease);

/// Parses a curve name ("OutQuad", case-sensitive); false and `out` unchanged when unknown.
bool TryParseEase(const char* name, Ease& out);

}  // namespace eng
