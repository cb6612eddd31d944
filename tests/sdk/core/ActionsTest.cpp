// The action scheduler, periodic actions on a fake clock, and the main-thread hand-off.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "sdk/core/Actions/ZAction.h"
#include "sdk/core/Actions/ZThreadService.h"
#include "sdk/core/Utils/ZExceptions.h"
#include "tests/support/SdkTestSupport.h"

using namespace Zorvin;
using namespace std::chrono_literals;

namespace {
// An action whose readiness the test sets.
class GateAction : public StartAction {
 public:
  std::atomic<bool> open{false};
  std::atomic<int> runs{0};
  bool CanInvoke() override { return open; }
  void Invoke() override { ++runs; }
  std::exception_ptr Exception() const override { return nullptr; }
  bool Done() const override { return runs > 0; }
};

class Actions : public ::testing::Test {
 protected:
  void SetUp() override {
    ZAction::ActionQueue.Clear();
    ZThreadService::MainThreadActions.Clear();
  }
  void TearDown() override { ZAction::ActionQueue.Clear(); }
  Testing::FakeClock clock;
};
}  // namespace

TEST_F(Actions, ARepeatActionRunsAtOnceThenTheIntervalAfterTheEndOfEachRun) {
  std::atomic<int> runs{0};
  // Each run "takes" two seconds of the SDK clock.
  auto repeat = std::make_shared<RepeatAction>(
      [&] {
        clock.Advance(2s);
        ++runs;
      },
      15s);
  repeat->Schedule();
  const auto start = clock.Millis();
  ZAction::RunSchedulerPass();
  ASSERT_TRUE(Testing::WaitUntil([&] { return runs == 1 && ZAction::ActionQueue.Count() == 1; }));
  EXPECT_EQ(repeat->invokableTime.load(), start + 2000 + 15000);

  clock.Advance(14'999ms);  // 16.999 s after the start: 1 ms early
  ZAction::RunSchedulerPass();
  EXPECT_EQ(ZAction::ActionQueue.Count(), 1u) << "not ready: back in line";
  clock.Advance(1ms);
  ZAction::RunSchedulerPass();
  ASSERT_TRUE(Testing::WaitUntil([&] { return runs == 2 && ZAction::ActionQueue.Count() == 1; }));
}

TEST_F(Actions, AScheduleActionMeasuresItsIntervalFromTheStartOfARun) {
  std::atomic<int> runs{0};
  auto base = std::make_shared<UnitAction>([&] {
    clock.Advance(2s);
    ++runs;
  });
  const auto start = clock.Millis();
  auto scheduled = std::make_shared<ScheduleAction>(base, 5s);
  scheduled->Schedule();
  ZAction::RunSchedulerPass();
  ASSERT_TRUE(Testing::WaitUntil([&] { return runs == 1; }));
  EXPECT_EQ(scheduled->invokableTime.load(), start + 5000);
  EXPECT_EQ(ZAction::ActionQueue.Count(), 1u);
}

TEST_F(Actions, AnActionThatIsNotReadyGoesToTheBackWithoutBlockingTheOthers) {
  auto waiting = std::make_shared<GateAction>();
  auto ready = std::make_shared<GateAction>();
  ready->open = true;
  waiting->Schedule();
  ready->Schedule();
  ZAction::RunSchedulerPass();  // the waiting one goes to the back; nothing runs this frame
  EXPECT_EQ(ZAction::ActionQueue.Count(), 2u);
  EXPECT_EQ(ready->runs.load(), 0);
  ZAction::RunSchedulerPass();  // the ready one leaves the queue
  ASSERT_TRUE(Testing::WaitUntil([&] { return ready->runs == 1; }));
  EXPECT_EQ(ZAction::ActionQueue.Count(), 1u);
  EXPECT_EQ(waiting->runs.load(), 0);
  ZAction::RunSchedulerPass();  // an empty pass: the gate is still closed
  EXPECT_EQ(ZAction::ActionQueue.Count(), 1u);
}

TEST_F(Actions, AUnitActionKeepsTheFailureOfItsCallback) {
  UnitAction ok([] {});
  ok.Invoke();
  EXPECT_TRUE(ok.Done());
  EXPECT_EQ(ok.Exception(), nullptr);
  UnitAction failing([] { throw std::runtime_error("callback failed"); });
  EXPECT_NO_THROW(failing.Invoke());
  EXPECT_FALSE(failing.Done());
  EXPECT_EQ(ExceptionMessage(failing.Exception()), "callback failed");
}

TEST_F(Actions, MainThreadActionsRunAtOnceOnTheMainThreadAndAreHandedBackFromWorkers) {
  Testing::LogCapture log;
  ZThreadService::Init();
  const auto mainId = std::this_thread::get_id();
  bool ranNow = false;
  auto immediate = std::make_shared<MainThreadAction>([&] { ranNow = true; });
  immediate->Invoke();
  EXPECT_TRUE(ranNow);
  EXPECT_EQ(ZThreadService::MainThreadActions.Count(), 0u);

  // Scheduled: action queue -> worker (queues it for the main thread) -> main thread on a later pass.
  std::atomic<std::thread::id> ranOn{};
  auto handedBack = std::make_shared<MainThreadAction>([&] { ranOn = std::this_thread::get_id(); });
  handedBack->Schedule();
  ZAction::RunSchedulerPass();
  ASSERT_TRUE(Testing::WaitUntil([] { return ZThreadService::MainThreadActions.Count() == 1; }));
  EXPECT_FALSE(handedBack->Done());
  ZThreadService::RunMainThreadPass();
  EXPECT_TRUE(handedBack->Done());
  EXPECT_EQ(ranOn.load(), mainId);
  EXPECT_EQ(log.Count("ZThreadService init complete"), 1);
}

TEST_F(Actions, OneMainThreadActionRunsPerPass) {
  ZThreadService::Init();
  int runs = 0;
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i) std::make_shared<MainThreadAction>([&] { ++runs; })->Invoke();
  });
  worker.join();
  EXPECT_EQ(ZThreadService::MainThreadActions.Count(), 3u);
  ZThreadService::RunMainThreadPass();
  EXPECT_EQ(runs, 1);
  ZThreadService::RunMainThreadPass();
  ZThreadService::RunMainThreadPass();
  ZThreadService::RunMainThreadPass();
  EXPECT_EQ(runs, 3);
}
