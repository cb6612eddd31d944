// Ease: the standard polynomial, trigonometric, exponential, back, elastic and bounce curves.
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>
#include <cstring>

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi * 0.5f;

float OutBounce(float t) {
  constexpr float kN = 7.5625f;
  constexpr float kD = 2.75f;
  if (t < 1.0f / kD) return kN * t * t;
  if (t < 2.0f / kD) {
    // Example: t = 0.5 becomes about -0.0455 after the shift, and the result is 0.015625 + 0.75 =
    // 0.765625.
    t -= 1.5f / kD;
    return kN * t * t + 0.75f;
  }
  if (t < 2.5f / kD) {
    t -= 2.25f / kD;
    return kN * t * t + 0.9375f;
  }
  t -= 2.625f / kD;
  return kN * t * t + 0.984375f;
}

// OutBounce mirrored in both time and value, so t = 0.5 gives 1 - 0.765625 = 0.234375.
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

// Elastic curves: a sine swing of the given period under an exponential envelope.
float InElastic(float t, float a, float p) {
  // The ends are returned exactly because the envelope does not vanish at t = 0: it is still 2^-10
  // there, which would make the curve start with a small jump.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  // The phase shift that makes the sine equal -1/a at the end, so the product comes out as 1. With
  // a = 1 and p = 0.3 it is 0.075, a quarter period. asin needs a >= 1, which EvaluateEase ensures
  // before calling.
  const float s = p / (2.0f * kPi) * std::asin(1.0f / a);
  t -= 1.0f;
  return -(a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * (2.0f * kPi) / p));
}

float OutElastic(float t, float a, float p) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  // Same shift as in InElastic, here making the swing start at -1, which the + 1 below lifts to 0.
  const float s = p / (2.0f * kPi) * std::asin(1.0f / a);
  return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * (2.0f * kPi) / p) + 1.0f;
}

// Plays each half at double speed and half height. They join at 0.5, where InElastic would end at
// 1 and OutElastic starts at 0.
float InOutElastic(float t, float a, float p) {
  if (t < 0.5f) return 0.5f * InElastic(t * 2.0f, a, p);
  return 0.5f * OutElastic(t * 2.0f - 1.0f, a, p) + 0.5f;
}

struct NamedEase {
  Ease ease;
  const char* name;
};

// The single table behind both EaseName and TryParseEase, so a new curve needs a row here as well
// as a case in EvaluateEase. Keep the count equal to the rows: a surplus element would have a null
// name, which TryParseEase would hand to strcmp.
constexpr std::array<NamedEase, 28> kNames{{
    {Ease::Linear, "Linear"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
    {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},
    {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},
    {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},
    {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
}};

}  // namespace

float EvaluateEase(Ease ease, float t, const EaseParams& params) {
  if (!(t > 0.0f)) t = 0.0f;  // also maps NaN to 0
  if (t > 1.0f) t = 1.0f;
  const float s = params.overshoot;
  // Keeps 1/a within the domain of asin in the elastic curves.
  const float a = params.amplitude < 1.0f ? 1.0f : params.amplitude;
  // A zero, negative or NaN period falls back to the default, since the elastic curves divide by
  // it.
  const float p = params.period > 0.0f ? params.period : kDefaultElasticPeriod;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      const float u = t - 1.0f;
      return u * u * u + 1.0f;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      // u runs from -1 to 0 over the second half, so this branch starts at 0.5, where 4 * t^3 also
      // arrives, and ends at 1.
      const float u = 2.0f * t - 2.0f;
      return 0.5f * u * u * u + 1.0f;
    }
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart: {
      const float u = t - 1.0f;
      return 1.0f - u * u * u * u;
    }
    case Ease::InOutQuart: {
      if (t < 0.5f) return 8.0f * t * t * t * t;
      const float u = t - 1.0f;
      return 1.0f - 8.0f * u * u * u * u;
    }
    case Ease::InSine:
      return t >= 1.0f ? 1.0f : 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine:
      return std::sin(t * kHalfPi);
    case Ease::InOutSine:
      return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InExpo:
      // The power alone would give 2^-10 at t = 0 instead of 0.
      return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo:
      return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      if (t < 0.5f) return 0.5f * std::pow(2.0f, 20.0f * t - 10.0f);
      return 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
    case Ease::InCirc:
      // The clamp of t above keeps the square root's argument from going negative, here and in the
      // other circular curves.
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: {
      const float u = t - 1.0f;
      return std::sqrt(1.0f - u * u);
    }
    case Ease::InOutCirc: {
      if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
      const float u = 2.0f * t - 2.0f;
      return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
    }
    case Ease::InBack:
      // Negative while t < s / (s + 1), which is the pull back before the start. With the default
      // overshoot, t = 0.5 gives about -0.088.
      return t * t * ((s + 1.0f) * t - s);
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    case Ease::InOutBack: {
      // The overshoot is enlarged before both halves are scaled by 0.5. Its size does not affect
      // the join: at t = 0.5 either branch gives 0.5 for any s.
      const float s2 = s * 1.525f;
      if (t < 0.5f) {
        const float u = 2.0f * t;
        return 0.5f * (u * u * ((s2 + 1.0f) * u - s2));
      }
      const float u = 2.0f * t - 2.0f;
      return 0.5f * (u * u * ((s2 + 1.0f) * u + s2) + 2.0f);
    }
    case Ease::InElastic:
      return InElastic(t, a, p);
    case Ease::OutElastic:
      return OutElastic(t, a, p);
    case Ease::InOutElastic:
      return InOutElastic(t, a, p);
    case Ease::InBounce:
      return InBounce(t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? 0.5f * InBounce(t * 2.0f) : 0.5f * OutBounce(t * 2.0f - 1.0f) + 0.5f;
  }
  // Reached only by a value outside the enum, which then behaves as Linear.
  return t;
}

const char* EaseName(Ease ease) {
  for (const auto& n : kNames)
    if (n.ease == ease) return n.name;
  return "Unknown";
}

bool TryParseEase(const char* name, Ease& out) {
  if (!name) return false;
  for (const auto& n : kNames) {
    if (std::strcmp(n.name, name) == 0) {
      out = n.ease;
      return true;
    }
  }
  return false;
}

}  // namespace eng
