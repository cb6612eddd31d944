// Tweens: default ease, loops, kill and complete, time modes, phases, shakes, count-ups, targets.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "tests/engine/tween/TweenTestSupport.h"

using namespace eng;
using Testing::TweenFixture;

namespace {

// Records the x position seen by Update and by LateUpdate in each frame.
class PhaseProbe : public Component {
 public:
  // Each callback adds one entry, so index 0 is the first frame the component took part in.
  std::vector<float> inUpdate, inLateUpdate;
  void Update() override { inUpdate.push_back(transform()->localPosition().x); }
  void LateUpdate() override { inLateUpdate.push_back(transform()->localPosition().x); }
};

}  // namespace

using TweenTest = TweenFixture;

// Out-quad is 1 - (1 - t)^2, so at half time the progress is 1 - 0.25 = 0.75 and x is 1.5 rather
// than the linear 1.0. The end is compared without the looser tolerance, because a finished tween
// must land on 2 and not just near it.
TEST_F(TweenTest, DefaultEaseIsOutQuadAndTheEndValueIsExact) {
  Transform* t = MakeTransform();
  Tween tween = Tweens::LocalMoveX(t, 2.0f, 1.0f);
  Run(0.5);
  EXPECT_NEAR(t->localPosition().x, 2.0f * 0.75f, 1e-3f);
  Run(0.5);
  EXPECT_FLOAT_EQ(t->localPosition().x, 2.0f);
  // Finished and auto-killed: the weak handle reads as inactive and ignores calls.
  EXPECT_FALSE(tween.IsActive());
  tween.Restart();
  // Six more frames: a restart that took effect would have pulled x back below 2.
  Run(0.1);
  EXPECT_FLOAT_EQ(t->localPosition().x, 2.0f);
}

TEST_F(TweenTest, YoyoRestartAndIncrementalLoops) {
  struct Case {
    LoopType type;
    float atQuarter, atThreeQuarters, atEnd;
  };
  // 0 -> 1 over 0.5 s, linear, 2 loops; sampled at 0.25 s, 0.75 s and 1 s.
  const Case cases[] = {
      {LoopType::Yoyo, 0.5f, 0.5f, 0.0f},
      {LoopType::Restart, 0.5f, 0.5f, 1.0f},
      {LoopType::Incremental, 0.5f, 1.5f, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Transform* t = MakeTransform();
    int steps = 0, completions = 0;
    Tweens::LocalMoveX(t, 1.0f, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(2, c.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completions; });
    Run(0.25);
    EXPECT_NEAR(t->localPosition().x, c.atQuarter, 1e-3f);
    // This stretch crosses the loop border at 0.5 s, so one step has been reported by its end.
    Run(0.5);
    EXPECT_NEAR(t->localPosition().x, c.atThreeQuarters, 1e-3f);
    EXPECT_EQ(steps, 1);
    Run(0.25);
    EXPECT_NEAR(t->localPosition().x, c.atEnd, 1e-4f);
    // The last pass counts as a step as well, while completion is reported once for the whole
    // tween.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(TweenTest, EndlessYoyoNeverCompletesAndCompleteLeavesItAlone) {
  Transform* t = MakeTransform();
  bool completed = false;
  Tween bounce = Tweens::LocalMoveY(t, 10.0f, 0.2f)
                     .SetLoops(-1, LoopType::Yoyo)
                     .SetEase(Ease::InOutSine)
                     .SetId("bounce")
                     .OnComplete([&] { completed = true; });
  // Five seconds cover 25 passes of 0.2 s, so a loop count that ran out would show here.
  Run(5.0);
  EXPECT_TRUE(bounce.IsActive());
  // An endless tween has no end to jump to, so Complete skips it and counts 0 tweens.
  EXPECT_EQ(Tweens::Complete("bounce"), 0);
  EXPECT_GE(t->localPosition().y, 0.0f);
  EXPECT_LE(t->localPosition().y, 10.0f);
  EXPECT_FALSE(completed);
  // Stopping it leaves the object where it is.
  const float y = t->localPosition().y;
  // The return value is the number of tweens stopped; OnComplete is not expected to run for them.
  EXPECT_EQ(Tweens::KillTarget(t), 1);
  Run(0.5);
  EXPECT_FLOAT_EQ(t->localPosition().y, y);
  EXPECT_FALSE(bounce.IsActive());
}

// Tween a is killed through its handle and must stay at 0.5. Tween b is killed by id with the
// complete flag, so it jumps to its end and reports completion first-hand. Both report OnKill
// once.
TEST_F(TweenTest, KillStopsWhereItIsAndOnlyCompletesWhenAsked) {
  Transform* a = MakeTransform("A");
  Transform* b = MakeTransform("B");
  int completeA = 0, killA = 0, completeB = 0, killB = 0;
  Tween ta =
      Tweens::LocalMoveX(a, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completeA; }).OnKill([&] { ++killA; });
  Tweens::LocalMoveX(b, 1.0f, 1.0f).SetId(7).OnComplete([&] { ++completeB; }).OnKill([&] { ++killB; });
  Run(0.5);
  ta.Kill();
  // b uses the default ease and stands near 0.75 here, so the exact 1 checked below can only come
  // from the jump.
  EXPECT_EQ(Tweens::Kill(7, /*complete=*/true), 1);
  // One more second is longer than what a had left, so a tween that was still running would have
  // moved x past 0.5.
  Run(1.0);
  EXPECT_NEAR(a->localPosition().x, 0.5f, 1e-3f);
  EXPECT_EQ(completeA, 0);
  EXPECT_EQ(killA, 1);
  EXPECT_FLOAT_EQ(b->localPosition().x, 1.0f);
  EXPECT_EQ(completeB, 1);
  EXPECT_EQ(killB, 1);
  EXPECT_FALSE(Tweens::IsTweening(7));
  EXPECT_EQ(TweenSystem::Current().ActiveCount(), 0u);
}

// With auto-kill off, reaching the end does not remove the tween: its handle stays active and
// complete, and it can be replayed. Complete by id runs OnComplete just as a natural end does.
TEST_F(TweenTest, CompleteByIdJumpsToTheEndAndAutoKillOffKeepsTheTween) {
  Transform* t = MakeTransform();
  int completions = 0;
  Tween kept =
      Tweens::Scale(t, 3.0f, 2.0f).SetId(std::string("grow")).SetAutoKill(false).OnComplete([&] { ++completions; });
  Run(0.1);
  EXPECT_TRUE(Tweens::IsTweening("grow", /*playingOnly=*/true));
  EXPECT_EQ(Tweens::Complete("grow"), 1);
  EXPECT_EQ(t->localScale(), Vec3(3, 3, 3));
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(kept.IsActive());
  EXPECT_TRUE(kept.IsComplete());
  // A kept tween that is complete is no longer playing, so the playing-only query leaves it out
  // although the handle is still active.
  EXPECT_FALSE(Tweens::IsTweening("grow", true));
  // Restarting replays from the captured start.
  kept.Restart();
  // Half of the 2 s at the default ease gives 1 + 2 * 0.75 = 2.5, strictly between the two ends.
  // Had the restart taken the current scale 3 as its start, the scale would not have moved.
  Run(1.0);
  EXPECT_GT(t->localScale().x, 1.0f);
  EXPECT_LT(t->localScale().x, 3.0f);
}

TEST_F(TweenTest, RealTimeTweensMoveWhileTheGameIsFrozen) {
  Transform* scaled = MakeTransform("Scaled");
  Transform* real = MakeTransform("Real");
  bool scaledCall = false, realCall = false;
  // The fixture's TearDown sets the scale back to 1 after the test.
  Time::SetTimeScale(0.0f);
  Tweens::LocalMoveX(scaled, 1.0f, 0.5f);
  // Passing true makes this tween advance by real time, so a time scale of 0 does not hold it.
  Tweens::LocalMoveX(real, 1.0f, 0.5f).SetUpdate(true);
  Tweens::DelayedCall(0.3f, [&] { scaledCall = true; });
  Tweens::DelayedCall(
      0.3f, [&] { realCall = true; }, /*realTime=*/true);
  Run(1.0);
  EXPECT_EQ(scaled->localPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(real->localPosition().x, 1.0f);
  EXPECT_FALSE(scaledCall);
  EXPECT_TRUE(realCall);
  // Half speed: half the progress of real time.
  Time::SetTimeScale(0.5f);
  Tweens::LocalMoveY(scaled, 1.0f, 1.0f).SetEase(Ease::Linear);
  // One real second at scale 0.5 is 0.5 s of game time. That brings the linear y tween to 0.5 and
  // also runs out the 0.3 s delayed call that had been frozen until now.
  Run(1.0);
  EXPECT_NEAR(scaled->localPosition().y, 0.5f, 1e-3f);
  EXPECT_TRUE(scaledCall);
}

// The expected order within a frame is Update, normal tweens, LateUpdate, late tweens. LateUpdate
// therefore sees the normal object already moved and the late object still at 0, though both have
// moved once the frame ends.
TEST_F(TweenTest, LateTweensAdvanceAfterLateUpdateAndNormalOnesBefore) {
  Transform* normal = MakeTransform("Normal");
  Transform* late = MakeTransform("Late");
  auto* normalProbe = normal->gameObject()->AddComponent<PhaseProbe>();
  auto* lateProbe = late->gameObject()->AddComponent<PhaseProbe>();
  Tweens::LocalMoveX(normal, 1.0f, 1.0f);
  Tweens::LocalMoveX(late, 1.0f, 1.0f).SetUpdate(UpdateType::Late);
  Frames(1);
  // An assertion rather than an expectation, because the lines below read element 0.
  ASSERT_EQ(normalProbe->inLateUpdate.size(), 1u);
  EXPECT_EQ(normalProbe->inUpdate[0], 0.0f);
  EXPECT_GT(normalProbe->inLateUpdate[0], 0.0f);
  EXPECT_EQ(lateProbe->inUpdate[0], 0.0f);
  EXPECT_EQ(lateProbe->inLateUpdate[0], 0.0f);
  EXPECT_GT(late->localPosition().x, 0.0f);
  // Both advance by the same frame time, only at different moments.
  EXPECT_FLOAT_EQ(late->localPosition().x, normal->localPosition().x);
}

// The start value is read when the delay ends, not when the tween is created, so a move made
// during the delay shifts the whole path.
TEST_F(TweenTest, DelayReadsTheStartValueWhenItEndsAndFromSwapsTheEnds) {
  Transform* t = MakeTransform();
  bool started = false;
  Tweens::LocalMoveX(t, 4.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { started = true; });
  Run(0.25);
  EXPECT_FALSE(started);
  t->SetLocalPosition({2, 0, 0});  // moved during the delay: the tween starts from here
  // The first 0.25 s finishes the delay; the next 0.5 s is half of the path 2 -> 4, which gives 3.
  // A start captured at creation would have given 2.
  Run(0.25 + 0.5);
  EXPECT_TRUE(started);
  EXPECT_NEAR(t->localPosition().x, 3.0f, 1e-2f);

  Transform* f = MakeTransform("Faded");
  float alpha = 1.0f;
  // This form reads and writes the value through two functions, with f as the target. From() makes
  // the given 0 the start and the current 1 the end, so the fade runs 0 -> 1.
  Tweens::Fade(
      f, [&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 0.5f)
      .From();
  EXPECT_EQ(alpha, 0.0f);  // applied at once
  Run(0.5);
  EXPECT_FLOAT_EQ(alpha, 1.0f);
}

// SetRelative adds the given vector to the start: (1, 1, 0) + (2, 0, 0) = (3, 1, 0). SetSpeedBased
// reads the last argument as units per second instead of seconds.
TEST_F(TweenTest, RelativeAndSpeedBasedTweens) {
  Transform* t = MakeTransform();
  t->SetPosition({1, 1, 0});
  Tweens::Move(t, {2, 0, 0}, 0.5f).SetRelative();
  Run(0.5);
  EXPECT_EQ(t->position(), Vec3(3, 1, 0));
  // 2 units at 4 units per second take half a second.
  Tween bySpeed = Tweens::MoveY(t, 3.0f, 4.0f).SetSpeedBased().SetEase(Ease::Linear);
  Frames(1);
  EXPECT_NEAR(bySpeed.Duration(), 0.5f, 1e-5f);
  // With the frame above, 31 frames have run against a duration of 30, so the tween is over and
  // its handle is inactive.
  Run(0.5);
  EXPECT_FLOAT_EQ(t->position().y, 3.0f);
  EXPECT_FALSE(bySpeed.IsActive());
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthFadesAndReturnsToTheStart) {
  // A fixed seed makes the shake the same in each run, so the thresholds below cannot pass or fail
  // by chance.
  Random::InitState(1234);
  Transform* cam = MakeTransform("Camera");
  cam->SetLocalPosition({5, 2, -10});
  Tweens::ShakePosition(cam, 1.0f, 0.3f, 10, 90, true);
  float early = 0.0f, lateMax = 0.0f;
  for (int frame = 1; frame <= 60; ++frame) {
    world.Tick();
    const Vec3 off = cam->localPosition() - Vec3(5, 2, -10);
    // The strength limits each axis on its own, so the length of the offset may exceed 0.3.
    EXPECT_LE(std::fabs(off.x), 0.3f + 1e-4f);
    EXPECT_LE(std::fabs(off.y), 0.3f + 1e-4f);
    EXPECT_EQ(off.z, 0.0f);
    // The peak of the first 15 frames is compared with that of the last 13 (48 to 60), which shows
    // the fade without relying on single samples.
    if (frame <= 15) early = std::max(early, off.Magnitude());
    if (frame >= 48) lateMax = std::max(lateMax, off.Magnitude());
  }
  EXPECT_GT(early, 0.1f);
  EXPECT_LT(lateMax, early * 0.5f);
  EXPECT_EQ(cam->localPosition(), Vec3(5, 2, -10));

  // The short hard-hit shake (0.1 s, vibrato 1) still moves once and comes back.
  Tweens::ShakePosition(cam, 0.1f, 0.3f, 1, 5, true);
  // The shake lasts six frames: three reach its middle, where it must be off the start, and three
  // more its end.
  Frames(3);
  EXPECT_NE(cam->localPosition(), Vec3(5, 2, -10));
  Frames(3);
  EXPECT_EQ(cam->localPosition(), Vec3(5, 2, -10));

  const Quat rest = Quat::Euler(0, 0, 30);
  cam->SetLocalRotation(rest);
  Tweens::ShakeRotation(cam, 0.5f, 20.0f);
  Frames(10);
  // Ten of the 30 frames have passed, so the rotation must still be visibly away from rest.
  EXPECT_GT(Quat::Angle(cam->localRotation(), rest), 0.5f);
  Run(0.5);
  EXPECT_EQ(cam->localRotation(), rest);
}

// Sixty frames are enough to visit the eleven values 0 to 10 without a jump. The callback runs
// only when the integer changes, so no value appears twice, and the start value is reported as
// well.
TEST_F(TweenTest, CountUpWritesEveryIntegerOnceAndEndsOnTheTarget) {
  std::vector<int> seen;
  Tweens::CountUp(0, 10, 1.0f, [&](int v) { seen.push_back(v); });
  Run(1.0);
  std::vector<int> expected;
  for (int i = 0; i <= 10; ++i) expected.push_back(i);
  EXPECT_EQ(seen, expected);

  // A fast count skips integers but still ends exactly on the target; counting down works too.
  std::vector<int> fast, down;
  // Only 18 frames for 1000 steps, about 55 per frame on average, so most integers cannot be
  // reported.
  Tweens::CountUp(0, 1000, 0.3f, [&](int v) { fast.push_back(v); });
  Tweens::CountUp(50, 47, 0.3f, [&](int v) { down.push_back(v); });
  Run(0.3);
  // Must hold before back() is called, which is undefined on an empty vector.
  ASSERT_FALSE(fast.empty());
  EXPECT_EQ(fast.back(), 1000);
  EXPECT_TRUE(std::is_sorted(fast.begin(), fast.end()));
  EXPECT_EQ(down, (std::vector<int>{50, 49, 48, 47}));
}

TEST_F(TweenTest, TweensOfADestroyedTargetStopSilently) {
  Transform* t = MakeTransform();
  GameObject* owner = GameObject::Create("Owner");
  Component* ownerTransform = owner->transform();
  int calls = 0;
  Tween move = Tweens::LocalMoveX(t, 1.0f, 1.0f).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; }).OnUpdate([&] {
    ++calls;
  });
  // SetTarget ties the call to the owner's transform, so it goes away together with that object.
  Tweens::DelayedCall(0.5f, [&] { ++calls; }).SetTarget(ownerTransform);
  Frames(1);
  // OnUpdate has already counted during the first frame; from here on, any callback at all is an
  // error.
  calls = 0;
  Destroy(t->gameObject());
  Destroy(owner);
  Frames(1);  // destruction happens at the end of the frame
  EXPECT_FALSE(Tweens::IsTweeningTarget(t));
  Run(1.0);
  // Even OnKill stays silent when the target is destroyed, unlike after an explicit Kill.
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(move.IsActive());
  EXPECT_EQ(TweenSystem::Current().ActiveCount(), 0u);
}

TEST_F(TweenTest, CallbacksMayKillAndStartTweens) {
  Transform* t = MakeTransform();
  int chained = 0;
  // Declared before it is assigned, because the callback captures the handle by reference and
  // needs it when it runs.
  Tween first;
  first = Tweens::LocalMoveX(t, 1.0f, 0.1f).OnUpdate([&] {
    // The tween is killed from within its own update. At the default ease the six frames give
    // 0.31, then 0.56, so it stops in the second frame and never reaches 1.
    if (t->localPosition().x > 0.5f) first.Kill();
  });
  // The inner call is created while the outer one is running and fires at about 0.3 s, well within
  // the 0.5 s that follow.
  Tweens::DelayedCall(0.2f, [&] { Tweens::DelayedCall(0.1f, [&] { ++chained; }); });
  Run(0.5);
  EXPECT_FALSE(first.IsActive());
  EXPECT_LT(t->localPosition().x, 1.0f);
  EXPECT_EQ(chained, 1);
}

// A null target registers nothing: the system's count stays 0 and the returned handle can still be
// queried.
TEST_F(TweenTest, NullTransformIsRefusedWithAnInactiveHandle) {
  Tween t = Tweens::LocalMoveX(nullptr, 1.0f, 1.0f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(TweenSystem::Current().ActiveCount(), 0u);
}

namespace {
// A component with a public colour, as UI graphics have.
class Tinted : public Component {
 public:
  Color color = Color::White();
};
}  // namespace

TEST_F(TweenTest, FadeAndColourOfObjectsWithAColourField) {
  auto* tinted = GameObject::Create("Image")->AddComponent<Tinted>();
  Tweens::Fade(tinted, 0.0f, 0.5f).SetEase(Ease::Linear);
  Run(0.25);
  EXPECT_NEAR(tinted->color.a, 0.5f, 1e-3f);
  Run(0.25);
  // Only alpha has changed; the fade leaves red, green and blue at 1.
  EXPECT_EQ(tinted->color, Color(1, 1, 1, 0));
  Tweens::ColorTo(tinted, Color::Red(), 0.5f).SetUpdate(UpdateType::Late, true);
  Run(0.5);
  EXPECT_EQ(tinted->color, Color::Red());
  // The finished tween was auto-killed, so the target has none left.
  EXPECT_FALSE(Tweens::IsTweeningTarget(tinted));
}
