// Easing curves: end points, midpoints and overshoots.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/tween/Ease.h"

using eng::Ease;
using eng::EvaluateEase;

namespace {
// Samples EvaluateEase at chosen points and compares the results with the curves' formulas and
// bounds. This list feeds the test of end points, clamping and names, so a new curve is covered
// there only once it is added here. The other tests choose their own curves, either with exact
// values at given times or by scanning the whole range for the highest and lowest output.
const std::vector<Ease> kAll = {
    Ease::Linear,       Ease::InQuad,   Ease::OutQuad,   Ease::InOutQuad,  Ease::InCubic,   Ease::OutCubic,
    Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,  Ease::InOutQuart, Ease::InSine,    Ease::OutSine,
    Ease::InOutSine,    Ease::InExpo,   Ease::OutExpo,   Ease::InOutExpo,  Ease::InCirc,    Ease::OutCirc,
    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,   Ease::InOutBack,  Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic, Ease::InBounce, Ease::OutBounce, Ease::InOutBounce};
}  // namespace

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndHasAName) {
  for (Ease e : kAll) {
    SCOPED_TRACE(eng::EaseName(e));
    // The tolerance leaves room for exponential curves, whose plain formula 2^(10t - 10) gives
    // 2^-10, about 0.00098, at 0.
    EXPECT_NEAR(EvaluateEase(e, 0.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(EvaluateEase(e, 1.0f), 1.0f, 1e-3f);
    // Progress outside [0, 1] is clamped rather than extrapolated.
    EXPECT_FLOAT_EQ(EvaluateEase(e, -0.5f), EvaluateEase(e, 0.0f));
    EXPECT_FLOAT_EQ(EvaluateEase(e, 1.5f), EvaluateEase(e, 1.0f));
    Ease parsed{};
    // Name and parser have to agree: each name must lead back to its own curve.
    ASSERT_TRUE(eng::TryParseEase(eng::EaseName(e), parsed));
    EXPECT_EQ(parsed, e);
  }
  Ease untouched = Ease::Linear;
  // An unknown name returns false and must leave the output variable alone.
  EXPECT_FALSE(eng::TryParseEase("OutQuadratic", untouched));
  EXPECT_EQ(untouched, Ease::Linear);
}

TEST(Ease, MidpointsMatchTheirFormulas) {
  struct Case {
    Ease ease;
    float at, expected;
  };
  // Worked by hand, OutQuad at 0.25 is 1 - 0.75^2 = 0.4375, and InOutQuad at 0.25 is 2 * 0.25^2 =
  // 0.125. InBounce mirrors OutBounce: 1 - 0.765625 = 0.234375.
  const Case cases[] = {
      {Ease::Linear, 0.5f, 0.5f},         {Ease::InQuad, 0.5f, 0.25f},      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::OutQuad, 0.25f, 0.4375f},    {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InQuart, 0.5f, 0.0625f},   {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InSine, 0.5f, 0.29289f},     {Ease::OutSine, 0.5f, 0.70711f},  {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InOutSine, 0.25f, 0.14645f}, {Ease::InExpo, 0.5f, 0.03125f},   {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InCirc, 0.5f, 0.13397f},     {Ease::OutCirc, 0.5f, 0.86603f},  {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},  {Ease::InOutCubic, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(eng::EaseName(c.ease)) + " at " + std::to_string(c.at));
    EXPECT_NEAR(EvaluateEase(c.ease, c.at), c.expected, 1e-4f);
  }
}

TEST(Ease, BackAndElasticOvershootWhileTheOthersStayInRange) {
  // Takes the largest or smallest of 1001 evenly spaced samples, both ends included. The start
  // value of -10 or 10 lies far outside the curves, so the first sample replaces it.
  auto extreme = [](Ease e, bool max) {
    float v = max ? -10.0f : 10.0f;
    for (int i = 0; i <= 1000; ++i) {
      const float y = EvaluateEase(e, static_cast<float>(i) / 1000.0f);
      v = max ? std::max(v, y) : std::min(v, y);
    }
    return v;
  };
  // The default overshoot swings about 10 % past the end.
  EXPECT_NEAR(extreme(Ease::OutBack, true), 1.0998f, 1e-3f);
  // InBack mirrors OutBack, so it dips as far below 0 as the other rises above 1.
  EXPECT_NEAR(extreme(Ease::InBack, false), -0.0998f, 1e-3f);
  EXPECT_GT(extreme(Ease::OutElastic, true), 1.0f);
  EXPECT_LT(extreme(Ease::InElastic, false), 0.0f);
  // A larger overshoot swings further.
  EXPECT_GT(EvaluateEase(Ease::OutBack, 0.7f, {.overshoot = 3.0f}), EvaluateEase(Ease::OutBack, 0.7f));
  for (Ease e : {Ease::OutQuad, Ease::InOutSine, Ease::OutBounce, Ease::InOutExpo, Ease::OutCirc}) {
    EXPECT_GE(extreme(e, false), 0.0f) << eng::EaseName(e);
    // The margin of 1e-6 allows for float rounding near 1.
    EXPECT_LE(extreme(e, true), 1.0f + 1e-6f) << eng::EaseName(e);
  }
}
