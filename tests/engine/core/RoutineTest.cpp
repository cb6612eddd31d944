#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace {

class Host : public eng::Component {
 public:
  std::vector<std::string> log;
  std::uint64_t Frame() const { return eng::Time::frameCount(); }

  eng::Routine Waits() {
    log.push_back("start@" + std::to_string(Frame()));
    co_await eng::NextFrame{};
    log.push_back("frame@" + std::to_string(Frame()));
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
  EXPECT_EQ(host->log, (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end", "outer-end@2"}));
}

TEST_F(Routines, TimeScaleZeroFreezesGameWaitsButNotRealWaits) {
  world.Tick();
  host->StartCoroutine(host->GameWait(0.1f));
  host->StartCoroutine(host->RealWait(0.1f));
  eng::Time::SetTimeScale(0.0f);
  for (int i = 0; i < 60; ++i) world.Tick();
  EXPECT_EQ(host->log, (std::vector<std::string>{"real"}));
  eng::Time::SetTimeScale(1.0f);
  for (int i = 0; i < 7; ++i) world.Tick();
  EXPECT_EQ(host->log, (std::vector<std::string>{"real", "game"}));
}

TEST_F(Routines, FixedStepWaitResumesAfterTheNextStep) {
  world.Tick();  // no step yet
  host->StartCoroutine(host->FixedWaiter());
  world.Tick();  // first fixed step happens in this frame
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
  world.Tick();
  EXPECT_TRUE(w->done);
}

TEST_F(Routines, DeactivatingOrDestroyingTheOwnerStopsItsRoutines) {
  world.Tick();
  auto h = host->StartCoroutine(host->GameWait(0.05f));
  host->gameObject()->SetActive(false);
  EXPECT_FALSE(h.running());
  host->gameObject()->SetActive(true);
  for (int i = 0; i < 10; ++i) world.Tick();
  EXPECT_TRUE(host->log.empty());

  auto h2 = host->StartCoroutine(host->GameWait(0.05f));
  eng::Destroy(host->gameObject());
  world.Tick();
  EXPECT_FALSE(h2.running());
}

TEST_F(Routines, StopCoroutineFromInsideTheRoutineIsSafe) {
  struct SelfStopper : eng::Component {
    eng::RoutineHandle self;
    int steps = 0;
    eng::Routine Run() {
      for (;;) {
        ++steps;
        if (steps == 3) StopCoroutine(self);
        co_await eng::NextFrame{};
      }
    }
  };
  auto* s = eng::GameObject::Create("s")->AddComponent<SelfStopper>();
  world.Tick();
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
  world.Tick();
  eng::Debug::SetSink(nullptr);
  EXPECT_FALSE(h.running());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("inside routine"), std::string::npos);
}

}  // namespace
