// Sequences: placement on the time line, whole-line easing, loops, restarts and kills.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Transform.h"
#include "tests/engine/tween/TweenTestSupport.h"

using namespace eng;
using Testing::TweenFixture;

using SequenceTest = TweenFixture;

TEST_F(SequenceTest, AppendInsertAndCallbacksLandAtTheirTimes) {
  Transform* t = MakeTransform();
  std::vector<std::uint64_t> callbackFrames;
  int completions = 0;
  Sequence seq = Tweens::Sequence();
  seq.Append(Tweens::LocalMoveX(t, 1.0f, 0.25f).SetEase(Ease::Linear))
      .Append(Tweens::LocalMoveX(t, 0.0f, 0.2f).SetEase(Ease::Linear))
      .Insert(0.1f, Tweens::ScaleY(t, 2.0f, 0.1f).SetEase(Ease::Linear))
      .InsertCallback(0.3f, [&] { callbackFrames.push_back(Time::frameCount()); })
      .AppendCallback([&] { callbackFrames.push_back(Time::frameCount()); })
      .OnComplete([&] { ++completions; });
  EXPECT_FLOAT_EQ(seq.Duration(), 0.45f);

  Frames(9);  // 0.15 s
  EXPECT_NEAR(t->localPosition().x, 0.6f, 1e-3f);
  EXPECT_NEAR(t->localScale().y, 1.5f, 1e-3f);
  Frames(6);  // 0.25 s
  EXPECT_NEAR(t->localPosition().x, 1.0f, 1e-3f);
  EXPECT_FLOAT_EQ(t->localScale().y, 2.0f);
  Frames(2);  // 0.283 s: the callback at 0.3 s has not fired yet
  EXPECT_TRUE(callbackFrames.empty());
  Frames(4);  // 0.35 s
  ASSERT_EQ(callbackFrames.size(), 1u);
  EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-3f);
  Frames(6);  // 0.45 s
  EXPECT_EQ(t->localPosition().x, 0.0f);
  EXPECT_EQ(callbackFrames.size(), 2u);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, JoinPrependAndIntervalsShiftTheTimeLine) {
  Transform* t = MakeTransform();
  Sequence seq = Tweens::Sequence();
  seq.Append(Tweens::LocalMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear))
      .Join(Tweens::LocalMoveY(t, 1.0f, 0.25f).SetEase(Ease::Linear))
      .AppendInterval(0.1f)
      .PrependInterval(0.2f)
      .Prepend(Tweens::LocalMoveZ(t, 1.0f, 0.1f).SetEase(Ease::Linear));
  EXPECT_FLOAT_EQ(seq.Duration(), 0.9f);
  Run(0.1);  // the prepended move
  EXPECT_NEAR(t->localPosition().z, 1.0f, 1e-4f);
  EXPECT_EQ(t->localPosition().x, 0.0f);
  Run(0.2);  // the interval
  EXPECT_EQ(t->localPosition().x, 0.0f);
  Run(0.25);  // x and y started together
  EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-3f);
  EXPECT_NEAR(t->localPosition().y, 1.0f, 1e-4f);
  Run(0.35);
  EXPECT_EQ(t->localPosition(), Vec3(1, 1, 1));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, AnEaseOnTheSequenceShapesItsWholeTimeLineAndItCanBeReplayed) {
  // A brick's bump: up one unit, back down, out-quad over the whole line, built paused and replayed.
  Transform* brick = MakeTransform("Brick");
  brick->SetLocalPosition({0, 3, 0});
  Sequence bump = Tweens::Sequence();
  bump.Append(Tweens::LocalMove(brick, {0, 4, 0}, 0.25f).SetEase(Ease::Linear))
      .Append(Tweens::LocalMove(brick, {0, 3, 0}, 0.2f).SetEase(Ease::Linear))
      .SetEase(Ease::OutQuad)
      .SetAutoKill(false)
      .Pause();
  Run(0.5);
  EXPECT_EQ(brick->localPosition().y, 3.0f);
  for (int replay = 0; replay < 2; ++replay) {
    SCOPED_TRACE(replay);
    bump.Restart();
    // out-quad reaches 5/9 of the line (the top, at 0.25 of 0.45 s) after a third of the time.
    Frames(9);
    EXPECT_NEAR(brick->localPosition().y, 4.0f, 0.02f);
    Frames(18);
    EXPECT_FLOAT_EQ(brick->localPosition().y, 3.0f);
    EXPECT_TRUE(bump.IsComplete());
    EXPECT_TRUE(bump.IsActive());
  }
  // Restarting halfway goes back to the origin rather than bumping from mid-air.
  bump.Restart();
  Frames(5);
  bump.Restart();
  EXPECT_EQ(brick->localPosition().y, 3.0f);
  Run(0.5);
  EXPECT_FLOAT_EQ(brick->localPosition().y, 3.0f);
}

TEST_F(SequenceTest, YoyoPlaysTheLineBackwardsAndRestartRewindsEveryLoop) {
  struct Case {
    LoopType type;
    Vec3 at0_6, atEnd;
  };
  // x then y, 0.2 s each, 2 loops; sampled at 0.6 s and at the end (0.8 s).
  const Case cases[] = {{LoopType::Yoyo, {1, 0, 0}, {0, 0, 0}}, {LoopType::Restart, {1, 0, 0}, {1, 1, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Transform* t = MakeTransform();
    int steps = 0, completions = 0;
    Sequence seq = Tweens::Sequence();
    seq.Append(Tweens::LocalMoveX(t, 1.0f, 0.2f).SetEase(Ease::Linear))
        .Append(Tweens::LocalMoveY(t, 1.0f, 0.2f).SetEase(Ease::Linear))
        .SetLoops(2, c.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completions; });
    Run(0.35);
    EXPECT_NEAR((t->localPosition() - Vec3(1, 0.75f, 0)).Magnitude(), 0.0f, 1e-3f);
    Run(0.25);
    EXPECT_NEAR((t->localPosition() - c.at0_6).Magnitude(), 0.0f, 1e-3f);
    Run(0.2);
    EXPECT_NEAR((t->localPosition() - c.atEnd).Magnitude(), 0.0f, 1e-4f);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(SequenceTest, KillingTheSequenceStopsItsTweensWhichCannotBeKilledAlone) {
  Transform* t = MakeTransform();
  int innerCompletions = 0;
  Tween inner = Tweens::LocalMoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++innerCompletions; });
  Sequence seq = Tweens::Sequence().Append(inner).SetId("line");
  Run(0.5);
  inner.Kill();  // refused: it belongs to the sequence
  Run(0.25);
  EXPECT_NEAR(t->localPosition().x, 0.75f, 1e-3f);
  EXPECT_EQ(Tweens::Kill("line"), 1);
  Run(0.5);
  EXPECT_NEAR(t->localPosition().x, 0.75f, 1e-3f);
  EXPECT_EQ(innerCompletions, 0);
  EXPECT_FALSE(inner.IsActive());

  // Killing with completion jumps every nested tween (and nested sequence) to its end.
  Transform* u = MakeTransform("U");
  Sequence nested = Tweens::Sequence().Append(Tweens::LocalMoveY(u, 2.0f, 1.0f));
  Sequence outer = Tweens::Sequence().Append(Tweens::LocalMoveX(u, 1.0f, 1.0f)).Append(nested);
  Run(0.2);
  outer.Kill(/*complete=*/true);
  EXPECT_EQ(u->localPosition(), Vec3(1, 2, 0));
}

TEST_F(SequenceTest, AdditionsAfterTheStartAndSelfNestingAreRefused) {
  Transform* t = MakeTransform();
  Sequence seq = Tweens::Sequence().Append(Tweens::LocalMoveX(t, 1.0f, 0.5f));
  Frames(1);
  Tween late = Tweens::LocalMoveY(t, 1.0f, 0.5f);
  seq.Append(late);
  EXPECT_FLOAT_EQ(seq.Duration(), 0.5f);
  EXPECT_TRUE(late.IsActive());  // still a tween of its own
  Sequence other = Tweens::Sequence();
  other.Append(other);
  EXPECT_FLOAT_EQ(other.Duration(), 0.0f);
  Run(0.5);
  EXPECT_FLOAT_EQ(t->localPosition().y, 1.0f);
}
