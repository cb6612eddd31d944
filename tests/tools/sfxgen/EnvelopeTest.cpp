/*
 * Checks the level an envelope gives over time, in its linear and exponential shapes. Each test
 * sets the stage lengths and samples Level at a time counted from the note's start, with the gate
 * as the moment the release begins.
 */
#include "Envelope.h"

#include <gtest/gtest.h>

using namespace sfxgen;

TEST(Envelope, FollowsAttackDecaySustainAndReleaseLinearly) {
  Envelope e;
  e.attack = 0.1;
  e.decay = 0.2;
  e.sustain = 0.5;
  e.release = 0.4;
  const double gate = 1.0;
  struct Point {
    double t, level;
  };
  // At 0.2 the decay from 1 to 0.5 is half done, giving 0.75; at 1.2 half of the 0.4 release has
  // passed, giving 0.25.
  for (const Point p : {Point{-0.1, 0}, Point{0, 0}, Point{0.05, 0.5}, Point{0.1, 1}, Point{0.2, 0.75}, Point{0.3, 0.5},
                        Point{0.8, 0.5}, Point{1.0, 0.5}, Point{1.2, 0.25}, Point{1.4, 0}, Point{2.0, 0}}) {
    EXPECT_NEAR(e.Level(p.t, gate), p.level, 1e-9) << "t = " << p.t;
  }
  EXPECT_DOUBLE_EQ(e.Length(gate), 1.4);
}

TEST(Envelope, ReleasesFromTheLevelReachedWhenTheGateClosesEarly) {
  Envelope e;
  e.attack = 0.2;
  e.decay = 0.1;
  e.sustain = 0.3;
  e.release = 0.1;
  // Let go half-way up the attack: the release falls from 0.5, not from the sustain level.
  EXPECT_NEAR(e.Level(0.1, 0.1), 0.5, 1e-9);
  EXPECT_NEAR(e.Level(0.15, 0.1), 0.25, 1e-9);
  EXPECT_NEAR(e.Level(0.2, 0.1), 0.0, 1e-9);
}

TEST(Envelope, ExponentialShapeFallsFastThenEasesOutToTheSameEnds) {
  Envelope e;
  e.attack = 0;
  e.decay = 1;
  e.sustain = 0;
  e.release = 0.5;
  e.shape = EnvelopeShape::Exponential;
  EXPECT_NEAR(e.Level(0, 2), 1.0, 1e-9);
  EXPECT_NEAR(e.Level(1, 2), 0.0, 1e-9);
  EXPECT_LT(e.Level(0.5, 2), 0.25) << "past the middle of the decay it is well below the linear half";
  // Starts above the highest level, so the first comparison passes.
  double last = 2;
  for (double t = 0; t <= 1.0; t += 0.05) {
    const double l = e.Level(t, 2);
    EXPECT_LE(l, last) << "falls monotonically, t = " << t;
    last = l;
  }
}
