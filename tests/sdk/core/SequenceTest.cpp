// Sequences: nesting, drop-outs, cancellation, typed values and engine waits.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "sdk/core/Sequences/Sequence.h"
#include "sdk/core/Utils/ZorvinLog.h"
#include "tests/support/SdkTestSupport.h"

using namespace Zorvin;

namespace {
// A routine that yields nothing `count` times, counting its advances.
std::shared_ptr<IStepRoutine> Nothing(int count, int* advanced = nullptr) {
  // The counter n lives inside the lambda, so a routine object can be run through once and does
  // not start over. The end takes a call of its own: with count 3, calls one to three give an
  // empty value and the fourth gives nullopt, so `advanced` would reach 4. With count 0 the first
  // call already ends it.
  return MakeRoutine([count, advanced, n = 0]() mutable -> std::optional<StepValue> {
    if (advanced) ++*advanced;
    if (n++ >= count) return std::nullopt;
    return StepValue{};
  });
}

// Gives Sequence a ready-made routine and no drop-out handler, so the tests see how the base class
// itself treats a failure. Enumerator() hands out the same routine object on each call, not a
// fresh one.
class PlainSequence : public Sequence {
 public:
  explicit PlainSequence(std::shared_ptr<IStepRoutine> r) : _r(std::move(r)) {}

 protected:
  std::shared_ptr<IStepRoutine> Enumerator() override { return _r; }

 private:
  std::shared_ptr<IStepRoutine> _r;
};
}  // namespace

TEST(Sequence, ANestedRoutineRunsToItsEndBeforeTheOuterOneResumes) {
  auto nested = Nothing(3);
  int outerSteps = 0;
  auto outer = MakeRoutine([&, n = 0]() mutable -> std::optional<StepValue> {
    // Counted before the choice below, so the call that ends the routine counts too: one step to
    // yield the nested routine, a second to end.
    ++outerSteps;
    if (n++ == 0) return StepValue(nested);
    return std::nullopt;
  });
  SequenceWrap seq(outer);
  EXPECT_TRUE(seq.MoveNext());  // outer yields the nested routine: pushed
  EXPECT_EQ(seq.Current().Routine(), nested);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(seq.MoveNext());  // three nested steps
  EXPECT_EQ(outerSteps, 1);
  EXPECT_EQ(seq.Current().Routine(), nested) << "Current keeps the last outer value";
  // The nested routine's end uses up a whole MoveNext(), which still gives true and does not yet
  // touch the outer routine. Three steps plus this one make four calls between the two outer
  // steps.
  EXPECT_TRUE(seq.MoveNext());  // fourth: the nested one has ended and is removed
  EXPECT_EQ(outerSteps, 1);
  EXPECT_FALSE(seq.Done());
  // MoveNext() gives true even on the call that empties the stack. A caller that needs to know at
  // once whether the sequence is over must ask Done(); the next MoveNext() is the first to give
  // false.
  EXPECT_TRUE(seq.MoveNext());  // fifth: the outer routine resumes (and ends, emptying the stack)
  EXPECT_EQ(outerSteps, 2);
  EXPECT_TRUE(seq.Done());
  EXPECT_FALSE(seq.MoveNext());
}

TEST(Sequence, ADropOutHandlerGetsANestedFailureOnceAndTheOuterRoutineContinues) {
  int dropOuts = 0;
  std::string message;
  auto throwing = MakeRoutine([]() -> std::optional<StepValue> { throw std::runtime_error("nested failed"); });
  bool outerResumed = false;
  auto outer = MakeRoutine([&, n = 0]() mutable -> std::optional<StepValue> {
    if (n++ == 0) return StepValue(throwing);
    outerResumed = true;
    return std::nullopt;
  });
  SequenceWrap seq(outer, [&](std::exception_ptr e) {
    ++dropOuts;
    message = ExceptionMessage(e);
  });
  // The limit of 10 keeps a sequence that never finishes from hanging the test; the Done() check
  // below then fails instead.
  for (int i = 0; i < 10 && !seq.Done(); ++i) seq.MoveNext();
  EXPECT_TRUE(seq.Done());
  // The handler has taken the failure, so the sequence itself does not count as failed. Without a
  // handler the same throw ends the whole sequence, as the next test shows.
  EXPECT_FALSE(seq.Failed());
  EXPECT_EQ(dropOuts, 1);
  EXPECT_EQ(message, "nested failed");
  EXPECT_TRUE(outerResumed);
}

TEST(Sequence, APlainSequenceStopsOnAFailureWithACancelException) {
  Testing::LogCapture log;
  PlainSequence seq(MakeRoutine([]() -> std::optional<StepValue> { throw std::runtime_error("bad step"); }));
  // The throw does not leave MoveNext(), which gives true as for a normal step. The failure shows
  // in Failed() and Exception().
  EXPECT_TRUE(seq.MoveNext());
  EXPECT_TRUE(seq.Done());
  ASSERT_TRUE(seq.Failed());
  // The stored exception is a cancel exception with a fixed text, not the runtime_error that was
  // thrown. The original message, "bad step", is found in the logged warning, so losing that line
  // would lose the cause.
  try {
    std::rethrow_exception(seq.Exception());
  } catch (const SequenceCancelException& e) {
    EXPECT_STREQ(e.what(), "Sequence stopped on request");
  }
  auto warnings = log.Matching("Action cancelled : ");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("bad step"), std::string::npos);
  EXPECT_FALSE(seq.MoveNext());
}

TEST(Sequence, ANestedPlainSequenceThatFailedIsReportedToTheEnclosingOne) {
  auto inner = std::make_shared<PlainSequence>(
      MakeRoutine([]() -> std::optional<StepValue> { throw std::runtime_error("inner"); }));
  std::vector<std::string> reported;
  SequenceWrap outer(MakeRoutine([inner, n = 0]() mutable -> std::optional<StepValue> {
                       if (n++ == 0) return StepValue(inner);
                       return std::nullopt;
                     }),
                     [&](std::exception_ptr e) { reported.push_back(ExceptionMessage(e)); });
  Testing::LogCapture log;
  for (int i = 0; i < 10 && !outer.Done(); ++i) outer.MoveNext();
  ASSERT_EQ(reported.size(), 1u);
  // The inner sequence has already turned its own error into a cancel exception, so the enclosing
  // handler gets that fixed text and not "inner".
  EXPECT_EQ(reported[0], "Sequence stopped on request");
}

TEST(Sequence, TypedCurrentConvertsPlainValuesAndRethrowsAStoredFailure) {
  // Each call moves n on by one: the text "42" is converted to 42, the double 7.0 to 7, and the
  // third call throws.
  SeqWrap<int> seq(MakeRoutine([n = 0]() mutable -> std::optional<StepValue> {
    ++n;
    if (n == 1) return StepValue::Of("42");
    if (n == 2) return StepValue::Of(7.0);
    throw std::runtime_error("late");
  }));
  seq.MoveNext();
  EXPECT_EQ(seq.TypedCurrent(), 42);
  seq.MoveNext();
  EXPECT_EQ(seq.TypedCurrent(), 7);
  Testing::LogCapture log;
  seq.MoveNext();
  // The failure was stored by the MoveNext() before it and comes out here, when the value is read,
  // as the cancel exception instead of "late".
  EXPECT_THROW(seq.TypedCurrent(), SequenceCancelException);
}

TEST(Sequence, EqualityAndHashFollowTheGuid) {
  SequenceWrap a(Nothing(0)), b(Nothing(0));
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(a == a);
  // The hash is that of the guid text, the same key equality uses, so equal sequences hash alike
  // as unordered containers require.
  EXPECT_EQ(std::hash<Sequence>{}(a), std::hash<std::string>{}(a.guid()));
  // The usual text form of a guid: 32 hex digits and 4 hyphens.
  EXPECT_EQ(a.guid().size(), 36u);
}

TEST(YieldInstructionSequence, AnEngineWaitEndsOnlyAfterTheEngineCompletedIt) {
  eng::World world(eng::WorldSettings{1.0 / 60.0});
  bool after = false;
  SequenceWrap seq(MakeRoutine([&, n = 0]() mutable -> std::optional<StepValue> {
    if (n++ == 0) return StepValue(EngineWait::Seconds(0.5f));
    after = true;
    return std::nullopt;
  }));
  seq.MoveNext();  // pushes the wait
  int frames = 0;
  // The sequence moves first and the world ticks after it, once per frame, so `frames` counts
  // engine frames. The limit of 200 ends the loop if the wait never completes.
  while (!after && frames < 200) {
    seq.MoveNext();
    world.Tick();
    ++frames;
  }
  EXPECT_TRUE(after);
  // Half a second at 60 frames per second: about 30 frames, never fewer.
  EXPECT_GE(frames, 30);
  // 0.5 s at 60 frames per second is 30 frames; the four above that leave room for the steps that
  // notice the end of the wait and resume the routine.
  EXPECT_LE(frames, 34);
}

TEST(ZorvinLog, ChannelsColourTheirLinesAndSplitAggregates) {
  class Plain : public ZorvinLog<Plain> {};
  Testing::LogCapture log;
  Plain::Instance().Info("as is");
  CoreLogger::Instance().Info("core text");
  // An aggregate gives one line for each exception inside it, here two, so with the two Info lines
  // the log holds four.
  AnalyticLogger::Instance().Warning(std::make_exception_ptr(ZAggregateException(
      {std::make_exception_ptr(std::runtime_error("one")), std::make_exception_ptr(std::runtime_error("two"))})));
  auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].text, "as is");
  EXPECT_EQ(lines[1].text, "<color=#ecbd77> core text </color>");
  EXPECT_EQ(lines[2].level, eng::LogLevel::Warning);
  EXPECT_NE(lines[2].text.find("<color=#35adcf> "), std::string::npos);
  EXPECT_NE(lines[2].text.find("one"), std::string::npos);
  EXPECT_NE(lines[3].text.find("two"), std::string::npos);
}
