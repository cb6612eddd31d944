// SDK start-up order and retry, the host object and the stop/continue pairing.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <filesystem>
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "sdk/core/Actions/ZAction.h"
#include "sdk/core/Core/WaitInit.h"
#include "sdk/core/Core/ZGameObj.h"
#include "sdk/core/Core/ZorvinCore.h"
#include "sdk/core/Core/ZorvinMain.h"
#include "sdk/core/Data/ZFile.h"
#include "sdk/core/Utils/ZGenerics.h"
#include "tests/support/SdkTestSupport.h"

using namespace Zorvin;

namespace {
// The registry builds the initialisers and services itself, so a test cannot pass them anything
// and reaches them through these globals. Null means nothing is traced.
std::vector<std::string>* g_trace = nullptr;
bool g_failInitOnce = false;
bool g_throwInRoutine = false;

// Yields nothing twice (two frames), tracing its steps.
struct FirstInit : IZInit {
  // The routine is called three times: n of 0 and 1 yield a frame each, n of 2 ends it. All three
  // calls are traced, hence "first step 0" to "first step 2".
  std::shared_ptr<IStepRoutine> Init() override {
    return MakeRoutine([n = 0]() mutable -> std::optional<StepValue> {
      if (g_trace) g_trace->push_back("first step " + std::to_string(n));
      if (n++ < 2) return StepValue{};
      return std::nullopt;
    });
  }
};
// Its routine throws when asked; its Init() itself throws once when asked.
struct SecondInit : IZInit {
  std::shared_ptr<IStepRoutine> Init() override {
    if (g_failInitOnce) {
      // Cleared before the throw, so the next Init() of the SDK finds the flag down and gets a
      // working routine.
      g_failInitOnce = false;
      throw std::runtime_error("second cannot start");
    }
    // Ends on its first call and so takes no extra frame. The trace line comes before the throw,
    // so it is there in a failing run as well.
    return MakeRoutine([]() -> std::optional<StepValue> {
      if (g_trace) g_trace->push_back("second step");
      if (g_throwInRoutine) throw std::runtime_error("second routine failed");
      return std::nullopt;
    });
  }
};

// Traces its call so that a test can compare its place with that of the stop event's subscribers.
struct CountingTerminal : ITerminalService {
  void OnPostStop() override {
    if (g_trace) g_trace->push_back("post stop");
  }
};
struct CountingPioneer : IPioneerService {
  void OnPreContinue() override {
    if (g_trace) g_trace->push_back("pre continue");
  }
};

// Start-up state, events and registered types are static and outlive a test, so the fixture resets
// them on both sides of each one. The world, the log and the trace are new for each test.
class Startup : public ::testing::Test {
 protected:
  void SetUp() override {
    // Succeed is final, so without this reset Init() would do nothing in a test that follows a
    // successful one.
    ZorvinMain::InitState = ExecState::NotStarted;
    g_trace = &trace;
    g_failInitOnce = false;
    g_throwInRoutine = false;
  }
  void TearDown() override {
    // The trace is a member of the fixture and is about to go; a late callback must find null
    // here, not a dead vector.
    g_trace = nullptr;
    ZGenerics::Unregister(typeid(FirstInit));
    ZGenerics::Unregister(typeid(SecondInit));
    ZGenerics::Unregister(typeid(CountingTerminal));
    ZGenerics::Unregister(typeid(CountingPioneer));
    // The subscribers hold references to locals of the finished test, so they must be gone before
    // the event is raised again.
    ZorvinMain::OnInitComplete.Clear();
    ZorvinMain::InitState = ExecState::NotStarted;
  }
  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) world.Tick();
  }
  // Members are destroyed in reverse order, so the world goes last, after the log and the trace.
  eng::World world{eng::WorldSettings{1.0 / 60.0}};
  Testing::LogCapture log;
  std::vector<std::string> trace;
};
}  // namespace

TEST_F(Startup, WithoutInitialisersItSucceedsAtOnceAndRaisesTheEventOnce) {
  int raised = 0;
  ZorvinMain::OnInitComplete.Add([&](const void* sender, const EventArgs&) {
    // The event belongs to no object, so its sender is null.
    EXPECT_EQ(sender, nullptr);
    ++raised;
  });
  ZorvinMain::Init();
  ZorvinMain::Init();  // ignored: already running or done
  RunFrames(3);
  EXPECT_EQ(ZorvinMain::InitState, ExecState::Succeed);
  EXPECT_TRUE(ZorvinMain::InitComplete());
  // Both calls came before any frame had run, and still give one start and one event.
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(log.Count("Sdk Initialize Started"), 1);
  EXPECT_EQ(log.Count("Initialize complete"), 1);
  ZorvinMain::Init();  // Succeed is final
  RunFrames(2);
  EXPECT_EQ(log.Count("Sdk Initialize Started"), 1);
}

TEST_F(Startup, InitialisersRunInRegistrationOrderEachToItsEndWithTheirLogLines) {
  ZGenerics::Register<FirstInit, IZInit>("Tests.FirstInit");
  ZGenerics::Register<SecondInit, IZInit>("Tests.SecondInit");
  ZorvinMain::Init();
  // Init() returns with start-up still running when there are initialisers; their later steps need
  // frames, so InitState has to be watched over the ticks.
  EXPECT_EQ(ZorvinMain::InitState, ExecState::Processing);
  ZorvinMain::Init();  // a second call while running starts nothing
  RunFrames(10);
  ASSERT_EQ(ZorvinMain::InitState, ExecState::Succeed);
  // The whole trace is compared: "second step" comes after "first step 2", so the routines run one
  // after the other and do not take turns by frame.
  EXPECT_EQ(trace, (std::vector<std::string>{"first step 0", "first step 1", "first step 2", "second step"}));
  std::vector<std::string> order;
  for (auto& line : log.Lines())
    if (line.text.find("Init") != std::string::npos || line.text.find("init") != std::string::npos)
      order.push_back(line.text);
  // One start line, two lines for each of the two initialisers and one final line: 1 + 2 * 2 + 1 =
  // 6. The filter above leaves out log lines without "Init" or "init".
  ASSERT_EQ(order.size(), 6u);
  EXPECT_NE(order[0].find("Sdk Initialize Started"), std::string::npos);
  // The log shows the name given to Register(), not the C++ type name.
  EXPECT_NE(order[1].find("Tests.FirstInit initializing"), std::string::npos);
  EXPECT_NE(order[2].find("Tests.FirstInit init complete"), std::string::npos);
  EXPECT_NE(order[3].find("Tests.SecondInit initializing"), std::string::npos);
  EXPECT_NE(order[4].find("Tests.SecondInit init complete"), std::string::npos);
  EXPECT_NE(order[5].find("Initialize complete"), std::string::npos);
}

TEST_F(Startup, AFailureInsideAnInitialisersRoutineIsLoggedAndStartUpGoesOn) {
  // The failing type is registered first here, so that there is an initialiser after it whose run
  // can prove that start-up went on.
  ZGenerics::Register<SecondInit, IZInit>("Tests.SecondInit");
  ZGenerics::Register<FirstInit, IZInit>("Tests.FirstInit");
  g_throwInRoutine = true;
  ZorvinMain::Init();
  RunFrames(10);
  EXPECT_EQ(log.Count("second routine failed", eng::LogLevel::Error), 1);
  EXPECT_EQ(trace.back(), "first step 2") << "the next initialiser still ran";
  // A throw inside an initialiser's routine is logged as an error but does not fail start-up. A
  // throw from Init() itself does, as the next test shows.
  EXPECT_EQ(ZorvinMain::InitState, ExecState::Succeed);
}

TEST_F(Startup, AFailureInTheStartRoutineItselfLeavesFailedAndInitRetries) {
  ZGenerics::Register<SecondInit, IZInit>("Tests.SecondInit");
  // Makes SecondInit::Init() throw before it has a routine to give, which hits the start routine
  // and not a nested one.
  g_failInitOnce = true;
  int raised = 0;
  ZorvinMain::OnInitComplete.Add([&](const void*, const EventArgs&) { ++raised; });
  ZorvinMain::Init();
  RunFrames(5);
  EXPECT_EQ(ZorvinMain::InitState, ExecState::Failed);
  EXPECT_EQ(log.Count("second cannot start", eng::LogLevel::Error), 1);
  // The completion event stands for success; a failed start does not raise it, so subscribers hear
  // of it after the retry alone.
  EXPECT_EQ(raised, 0);
  // Failed, unlike Processing and Succeed, lets Init() start again. The flag has been cleared by
  // the first throw, so this run completes.
  ZorvinMain::Init();  // the menu's retry
  RunFrames(5);
  EXPECT_EQ(ZorvinMain::InitState, ExecState::Succeed);
  EXPECT_EQ(raised, 1);
}

TEST_F(Startup, AnExistingObjectNamedZorvinIsReusedAndGetsTheHostComponent) {
  // Created before the first Instance() call, which looks for an object of this name before it
  // would make its own.
  auto* existing = eng::GameObject::Create("Zorvin");
  ZGameObj* host = ZGameObj::Instance();
  EXPECT_EQ(host->gameObject(), existing);
  EXPECT_EQ(ZGameObj::Instance(), host);
  EXPECT_TRUE(ZGameObj::ApplicationRunning);
  EXPECT_TRUE(host->enabled());
}

TEST_F(Startup, StopAndContinuePairUpAndRunInOppositeOrders) {
  ZGenerics::Register<CountingTerminal, ITerminalService>("Tests.CountingTerminal");
  ZGenerics::Register<CountingPioneer, IPioneerService>("Tests.CountingPioneer");
  ZGameObj::Instance();
  RunFrames(1);  // the engine notifies started components only
  auto stopId = ZGameObj::OnGameStop.Add([&](const void*, const EventArgs&) { trace.push_back("stop event"); });
  auto contId = ZGameObj::OnGameContinue.Add([&](const void*, const EventArgs&) { trace.push_back("continue event"); });
  // Pause and loss of focus both mean stop, and their opposites both mean continue. The two
  // messages of each kind together give one stop and one continue.
  world.SendApplicationPause(true);
  world.SendApplicationFocus(false);
  world.SendApplicationPause(false);
  world.SendApplicationFocus(true);
  // On a stop the subscribers come first and the terminal service last, so it sees what they
  // changed. On a continue the pioneer service comes first, ready before the subscribers run.
  EXPECT_EQ(trace, (std::vector<std::string>{"stop event", "post stop", "pre continue", "continue event"}));
  EXPECT_EQ(log.Count("On Game Stop"), 1);
  EXPECT_EQ(log.Count("On Game Continue"), 1);

  // Quitting while stopped raises nothing more but clears ApplicationRunning.
  trace.clear();
  world.SendApplicationPause(true);
  // The game is already stopped by the pause, so the quit must not run the stop handlers a second
  // time.
  world.SendApplicationQuit();
  EXPECT_EQ(trace, (std::vector<std::string>{"stop event", "post stop"}));
  EXPECT_FALSE(ZGameObj::ApplicationRunning);
  // The events are static and TearDown() does not clear these two, so the handlers, which refer to
  // this test's trace, are removed by their ids.
  ZGameObj::OnGameStop.Remove(stopId);
  ZGameObj::OnGameContinue.Remove(contId);
}

TEST_F(Startup, AStopSubscriberThatThrowsIsLoggedAndSkipsNothingElse) {
  ZGenerics::Register<CountingTerminal, ITerminalService>("Tests.CountingTerminal");
  ZGameObj::Instance();
  RunFrames(1);
  // Added first and traced before it throws, so the trace shows that it ran and that the calls
  // after it were not cut short.
  auto failing = ZGameObj::OnGameStop.Add([&](const void*, const EventArgs&) {
    trace.push_back("failing subscriber");
    throw std::runtime_error("disk on fire");
  });
  auto next = ZGameObj::OnGameStop.Add([&](const void*, const EventArgs&) { trace.push_back("next subscriber"); });
  world.SendApplicationPause(true);
  // The throw is held to the one subscriber: both the next subscriber and the terminal service
  // still get their turn.
  EXPECT_EQ(trace, (std::vector<std::string>{"failing subscriber", "next subscriber", "post stop"}))
      << "the pool still writes its file";
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "disk on fire")) << log.All();
  ZGameObj::OnGameStop.Remove(failing);
  ZGameObj::OnGameStop.Remove(next);
}

TEST_F(Startup, AWaitInitActionRunsOnTheFirstSchedulerPassAfterStartUpSucceeded) {
  ZGameObj::Instance();
  ZAction::InitZAction();
  // The queue is static; clearing it makes the counts below speak of this one action.
  ZAction::ActionQueue.Clear();
  // Written by a worker thread and read by this one, so it has to be atomic.
  std::atomic<std::thread::id> ranOn{};
  auto action = std::make_shared<WaitInit>([&] { ranOn = std::this_thread::get_id(); });
  action->Schedule();
  // Init() was never called, so InitState is still NotStarted and each pass must leave the action
  // where it is.
  RunFrames(5);
  EXPECT_FALSE(action->Done());
  EXPECT_EQ(ZAction::ActionQueue.Count(), 1u) << "kept in line while start-up has not succeeded";
  // Set by hand in place of a real start-up, so that the single frame below is the first pass that
  // sees it.
  ZorvinMain::InitState = ExecState::Succeed;
  RunFrames(1);
  EXPECT_EQ(ZAction::ActionQueue.Count(), 0u) << "handed to a worker on that pass";
  // The worker runs in real time, not in engine frames, so ticking the world would not be enough
  // to wait for it.
  EXPECT_TRUE(Testing::WaitUntil([&] { return action->Done(); }));
  EXPECT_NE(ranOn.load(), std::this_thread::get_id());
}

TEST_F(Startup, TheCoreStartHooksRunAtTheirStagesInOrder) {
  Testing::TempDataDir dir;
  // Start hooks are process-wide. Clearing them first leaves just the core hooks to run here, and
  // clearing them at the end keeps them out of other tests.
  eng::Application::ClearStartHooks();
  InstallCoreStartHooks();
  // TempDataDir has already called ZFile::Init(), so its lines are dropped to let the count below
  // show the hook's own call.
  log.Clear();
  eng::Application::RunStartHooks(eng::StartStage::BeforeSplashScreen);
  EXPECT_EQ(log.Count("ZFile init complete"), 1);
  EXPECT_EQ(ZFile::PersistentDataPath(), dir.path);
  // The first stage prepares the file layer and leaves start-up alone; that begins one stage
  // later, when the data path is set.
  EXPECT_EQ(ZorvinMain::InitState, ExecState::NotStarted);
  eng::Application::RunStartHooks(eng::StartStage::BeforeSceneLoad);
  EXPECT_EQ(log.Count("Sdk Initialize Started"), 1);
  eng::Application::RunStartHooks(eng::StartStage::AfterSceneLoad);
  EXPECT_EQ(log.Count("ZThreadService init complete"), 1);
  EXPECT_EQ(log.Count("ZAction init complete"), 1);
  RunFrames(2);
  EXPECT_EQ(ZorvinMain::InitState, ExecState::Succeed);
  // The data pool is the terminal service: a stop writes its file.
  world.SendApplicationFocus(false);
  EXPECT_EQ(log.Count("Save Data finished"), 1);
  EXPECT_TRUE(std::filesystem::exists(dir.PoolPath()));
  eng::Application::ClearStartHooks();
}
