/*
 * Checks the coroutines that components run: when they start, what resumes each kind of wait and
 * what ends them. StartCoroutine runs a routine at once up to its first wait that is not ready,
 * and later Ticks carry it on. Routines leave strings or counters on their component, which the
 * tests compare after a known number of frames. The RoutineHandle returned by StartCoroutine tells
 * whether the routine is still running and can itself be awaited by another routine.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Core.h"

namespace {

// Each routine here isolates one kind of wait and logs when it gets past it. The entries with a
// frame or step number show exactly when the routine resumed.
class Host : public eng::Component {
 public:
  std::vector<std::string> log;
  std::uint64_t Frame() const { return eng::Time::frameCount(); }

  eng::Routine Waits() {
    log.push_back("start@" + std::to_string(Frame()));
    co_await eng::NextFrame{};
    log.push_back("frame@" + std::to_string(Frame()));
    // The half second counts from the frame in which this wait begins, not from the start of the
    // routine.
    co_await eng::Seconds{0.5f};
    log.push_back("half@" + std::to_string(Frame()));
  }
  eng::Routine Inner() {
    log.push_back("inner-begin");
    co_await eng::NextFrame{};
    log.push_back("inner-end");
  }
  eng::Routine Outer() {
    log.push_back("outer-begin");
    // The nested routine begins within the same call, so its first entry is logged before
    // StartCoroutine returns.
    co_await Inner();
    log.push_back("outer-end@" + std::to_string(Frame()));
  }
  eng::Routine GameWait(float s) {
    co_await eng::Seconds{s};
    log.push_back("game");
  }
  eng::Routine RealWait(float s) {
    co_await eng::RealSeconds{s};
    log.push_back("real");
  }
  eng::Routine FixedWaiter() {
    co_await eng::NextFixedStep{};
    log.push_back("fixed@" + std::to_string(eng::Time::fixedStepCount()));
  }
  bool flag = false;
  eng::Routine Condition() {
    // The condition captures the component, not the flag's value, so a change made by the test is
    // seen at the next check.
    co_await eng::Until{[this] { return flag; }};
    log.push_back("until");
  }
  eng::Routine Throws() {
    co_await eng::NextFrame{};
    throw std::runtime_error("inside routine");
  }
};

class Routines : public ::testing::Test {
 protected:
  eng::World world{eng::WorldSettings{1.0 / 60.0}};
  // Declared after world because members are built in order and creating an object needs the World
  // to exist.
  Host* host = eng::GameObject::Create("host")->AddComponent<Host>();
};

TEST_F(Routines, RunAtOnceThenResumeNextFrameAndAfterGameSeconds) {
  world.Tick();  // frame 1
  host->StartCoroutine(host->Waits());
  EXPECT_EQ(host->log, (std::vector<std::string>{"start@1"}));
  world.Tick();
  EXPECT_EQ(host->log.back(), "frame@2");
  // 0.5 s from frame 2 at 1/60 s per frame: 30 frames later.
  for (int i = 0; i < 29; ++i) world.Tick();
  EXPECT_EQ(host->log.back(), "frame@2");
  world.Tick();
  EXPECT_EQ(host->log.back(), "half@32");
}

TEST_F(Routines, NestedRoutineResumesItsParentWhenItEnds) {
  world.Tick();
  host->StartCoroutine(host->Outer());
  EXPECT_EQ(host->log, (std::vector<std::string>{"outer-begin", "inner-begin"}));
  world.Tick();
  // The parent goes on in the same frame in which the inner routine ends, with no extra frame for
  // the return.
  EXPECT_EQ(host->log, (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end", "outer-end@2"}));
}

TEST_F(Routines, TimeScaleZeroFreezesGameWaitsButNotRealWaits) {
  world.Tick();
  host->StartCoroutine(host->GameWait(0.1f));
  host->StartCoroutine(host->RealWait(0.1f));
  eng::Time::SetTimeScale(0.0f);
  for (int i = 0; i < 60; ++i) world.Tick();
  // Sixty frames are one real second, well past 0.1 s, while game time has not moved at all.
  EXPECT_EQ(host->log, (std::vector<std::string>{"real"}));
  eng::Time::SetTimeScale(1.0f);
  // 0.1 s of game time takes six frames; the seventh leaves room for rounding.
  for (int i = 0; i < 7; ++i) world.Tick();
  EXPECT_EQ(host->log, (std::vector<std::string>{"real", "game"}));
}

TEST_F(Routines, FixedStepWaitResumesAfterTheNextStep) {
  world.Tick();  // no step yet
  host->StartCoroutine(host->FixedWaiter());
  world.Tick();  // first fixed step happens in this frame
  // The counter already reads 1 when the routine resumes, so the wait ends after the step has been
  // counted.
  EXPECT_EQ(host->log, (std::vector<std::string>{"fixed@1"}));
}

TEST_F(Routines, UntilChecksEveryFrameAndAwaitingAHandleWaitsForTheEnd) {
  world.Tick();
  auto h = host->StartCoroutine(host->Condition());
  struct Waiter : eng::Component {
    eng::RoutineHandle target;
    bool done = false;
    eng::Routine Run() {
      co_await target;
      done = true;
    }
  };
  auto* w = eng::GameObject::Create("w")->AddComponent<Waiter>();
  w->target = h;
  w->StartCoroutine(w->Run());
  world.Tick();
  world.Tick();
  EXPECT_TRUE(h.running());
  EXPECT_FALSE(w->done);
  host->flag = true;
  world.Tick();
  EXPECT_FALSE(h.running());
  // The waiter is only checked one Tick after the awaited routine has ended, so the test does not
  // depend on which of the two is resumed first within a frame.
  world.Tick();
  EXPECT_TRUE(w->done);
}

TEST_F(Routines, DeactivatingOrDestroyingTheOwnerStopsItsRoutines) {
  world.Tick();
  auto h = host->StartCoroutine(host->GameWait(0.05f));
  host->gameObject()->SetActive(false);
  // Deactivating stops the routine right away, without waiting for a Tick.
  EXPECT_FALSE(h.running());
  host->gameObject()->SetActive(true);
  for (int i = 0; i < 10; ++i) world.Tick();
  // Ten frames are 0.167 s, past the 0.05 s wait, so an entry here would mean that reactivating
  // had revived the stopped routine.
  EXPECT_TRUE(host->log.empty());

  auto h2 = host->StartCoroutine(host->GameWait(0.05f));
  eng::Destroy(host->gameObject());
  world.Tick();
  // The handle can still be asked after its owner has been destroyed.
  EXPECT_FALSE(h2.running());
}

TEST_F(Routines, StopCoroutineFromInsideTheRoutineIsSafe) {
  struct SelfStopper : eng::Component {
    eng::RoutineHandle self;
    int steps = 0;
    eng::Routine Run() {
      for (;;) {
        ++steps;
        // The call returns into the body it has just stopped. The body runs on to the co_await
        // below and is not resumed from there, so steps stays at 3.
        if (steps == 3) StopCoroutine(self);
        co_await eng::NextFrame{};
      }
    }
  };
  auto* s = eng::GameObject::Create("s")->AddComponent<SelfStopper>();
  world.Tick();
  // The first step runs before StartCoroutine returns, when self is not yet assigned. That is why
  // the routine stops itself at a later step and not at the first.
  s->self = s->StartCoroutine(s->Run());
  for (int i = 0; i < 10; ++i) world.Tick();
  EXPECT_EQ(s->steps, 3);
}

TEST_F(Routines, AnExceptionEndsTheRoutineWithALogLine) {
  std::vector<std::string> errors;
  eng::Debug::SetSink([&](eng::LogLevel level, std::string_view m) {
    if (level == eng::LogLevel::Error) errors.emplace_back(m);
  });
  world.Tick();
  auto h = host->StartCoroutine(host->Throws());
  // The routine throws only after its NextFrame wait, so the exception surfaces inside Tick and
  // must be turned into a log line there.
  world.Tick();
  // Removed before the errors vector it refers to goes out of scope.
  eng::Debug::SetSink(nullptr);
  EXPECT_FALSE(h.running());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("inside routine"), std::string::npos);
}

// g++ 12 destroys some temporaries of a co_await expression twice (a brace-initialised awaiter with a
// destructor, the operand of a conditional). The waits are trivially destructible so that the natural
// forms below are safe; each form runs to its end and frees exactly what it made under ASan.
struct ConditionForms : eng::Component {
  std::vector<std::string> log;
  int a = 0, b = 0, c = 0;
  bool open = false;
  std::function<bool()> stored;

  eng::Routine ByReferenceInALoopAndAnIf() {
    std::string label = "a label long enough to live on the heap, not in the string itself";
    int round = 0;
    for (int i = 0; i < 3; ++i) {
      // Captures five references: too big for std::function's inline buffer, so a second
      // destruction of a function-holding awaiter would free the same block twice.
      co_await eng::Until{[&] { return a + c + round > i && !label.empty() && open; }};
      // Only even rounds wait here, so the loop mixes rounds with one wait and rounds with two.
      if (i % 2 == 0) co_await eng::While([&] { return b <= i && !label.empty(); });
      ++round;
      log.push_back(label.substr(0, 1) + std::to_string(i));
    }
  }
  eng::Routine ByThisReadyAtOnce() {
    // A condition that already holds does not suspend the routine, so "ready" is logged before
    // StartCoroutine returns.
    co_await eng::Until{[this] { return true; }};
    log.push_back("ready");
    co_await eng::Until{[this] { return open; }};
    log.push_back("open");
  }
  eng::Routine NamedConditionWithAString() {
    std::string word = "a heap-sized string captured by value in the condition";
    // The condition owns its own copy of the string and is passed by name, unlike the lambdas
    // written directly into the wait.
    auto said = [word, this] { return open && word.size() > 10; };
    co_await eng::Until{said};
    auto notYet = [word, this] { return !open || word.empty(); };
    co_await eng::While(notYet);
    log.push_back("named " + word.substr(0, 1));
  }
  eng::Routine StoredFunction() {
    stored = [text = std::string(64, 'x'), this] { return open && text.size() == 64; };
    co_await eng::Until{stored};
    stored = nullptr;  // the parked copy belongs to the routine
    log.push_back("stored");
  }
  eng::Routine InAConditional(bool game) {
    // Both branches make an awaiter but only one is awaited: the first waits for open, the second
    // for a to rise above zero.
    co_await (game ? eng::Until{[this] { return open; }} : eng::Until{[this] { return a > 0; }});
    log.push_back(game ? "game" : "a");
  }
};

// Destroying a wait twice is harmless only while its destructor does nothing. Giving either type a
// member that owns memory stops the build here.
static_assert(std::is_trivially_destructible_v<eng::Until>);
static_assert(std::is_trivially_destructible_v<eng::RoutineHandle::Awaiter>);

TEST_F(Routines, ConditionsWithReferenceAndNamedValueCapturesRunToTheirEnd) {
  auto* f = eng::GameObject::Create("forms")->AddComponent<ConditionForms>();
  world.Tick();
  std::vector<eng::RoutineHandle> handles{
      f->StartCoroutine(f->ByReferenceInALoopAndAnIf()), f->StartCoroutine(f->ByThisReadyAtOnce()),
      f->StartCoroutine(f->NamedConditionWithAString()), f->StartCoroutine(f->StoredFunction()),
      f->StartCoroutine(f->InAConditional(true)),        f->StartCoroutine(f->InAConditional(false))};
  EXPECT_EQ(f->log, (std::vector<std::string>{"ready"}));
  for (int i = 0; i < 3; ++i) world.Tick();
  // With open false and a at zero, no other routine may move, however many frames pass.
  EXPECT_EQ(f->log, (std::vector<std::string>{"ready"}));
  f->open = true;
  // On the first tick a and b are 1. The sum a + c + round is 1, 2 and 3 for i = 0, 1 and 2, so
  // each Until passes. At i = 2 the While holds as long as b <= 2, so it ends on the third tick,
  // when b is 3; the fourth is spare.
  for (int i = 0; i < 4; ++i) {
    ++f->a;
    ++f->b;
    world.Tick();
  }
  // The loop goes through i = 0 and 1 the frame `open` holds, then waits two frames for b at i = 2.
  EXPECT_EQ(f->log, (std::vector<std::string>{"ready", "a0", "a1", "open", "named a", "stored", "game", "a", "a2"}));
  for (auto& h : handles) EXPECT_FALSE(h.running());
}

TEST_F(Routines, AwaitingAHandleJustStartedOrAlreadyEndedIsSafe) {
  struct Chain : eng::Component {
    int ends = 0;
    eng::Routine Step(int frames) {
      for (int i = 0; i < frames; ++i) co_await eng::NextFrame{};
      ++ends;
    }
    eng::Routine Run() {
      co_await StartCoroutine(Step(2));  // a temporary handle
      // With zero frames Step never suspends, so it has ended before the handle is stored, and
      // awaiting it must not hang.
      eng::RoutineHandle done = StartCoroutine(Step(0));
      co_await done;  // ended before the wait
      co_await StartCoroutine(Step(1));
      ++ends;
    }
  };
  auto* c = eng::GameObject::Create("chain")->AddComponent<Chain>();
  world.Tick();
  auto h = c->StartCoroutine(c->Run());
  // The waits inside the steps add up to three frames; the others leave room for handing control
  // back to Run.
  for (int i = 0; i < 8; ++i) world.Tick();
  EXPECT_FALSE(h.running());
  // Three steps and Run itself each add one, so 4 shows that the chain got through every wait.
  EXPECT_EQ(c->ends, 4);
}

}  // namespace
