/*
 * Drives a World by hand, one Tick at a time, and checks when component hooks, engine systems and
 * fixed steps run. Recorder components and PhaseSystem append to the shared g_log, so calls from
 * both land in one sequence that a test compares whole or searches. A frame lasts 1/60 s while
 * fixed steps are 0.02 s apart, so step counts follow from the scaled time gathered so far.
 * Because g_log outlives a test, it is cleared in SetUp and again wherever a test wants to look at
 * one frame alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace {

std::vector<std::string> g_log;

// The id is read when a hook runs, not when the component is made, so a name changed before Awake
// shows up in the log.
class Recorder : public eng::Component {
 public:
  explicit Recorder(std::string id_ = "r") : id(std::move(id_)) {}
  std::string id;
  void Awake() override { g_log.push_back(id + ".Awake"); }
  void OnEnable() override { g_log.push_back(id + ".OnEnable"); }
  void Start() override { g_log.push_back(id + ".Start"); }
  void FixedUpdate() override { g_log.push_back(id + ".FixedUpdate"); }
  void Update() override { g_log.push_back(id + ".Update"); }
  void LateUpdate() override { g_log.push_back(id + ".LateUpdate"); }
  void OnDisable() override { g_log.push_back(id + ".OnDisable"); }
  void OnDestroy() override { g_log.push_back(id + ".OnDestroy"); }
};

// Marks where the engine's own phases fall between the component hooks. The logged words are only
// labels; no physics or tween runs here.
class PhaseSystem : public eng::EngineSystem {
 public:
  void OnFixedStep() override { g_log.push_back("physics"); }
  void OnAfterUpdate() override { g_log.push_back("tweens"); }
  void OnAfterLateUpdate() override { g_log.push_back("late-tweens"); }
};

class FrameOrder : public ::testing::Test {
 protected:
  void SetUp() override { g_log.clear(); }
  eng::World world{eng::WorldSettings{1.0 / 60.0}};
};

TEST_F(FrameOrder, OneFrameRunsPhasesInTheDocumentedOrder) {
  world.GetOrAddSystem<PhaseSystem>();
  auto* go = eng::GameObject::Create("a");
  go->AddComponent<Recorder>();
  // Awake and OnEnable run inside AddComponent, before any Tick; Start waits for the first frame.
  EXPECT_EQ(g_log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  g_log.clear();
  // 1/60 s: no fixed step yet (0.0167 < 0.02).
  world.Tick();
  EXPECT_EQ(g_log, (std::vector<std::string>{"r.Start", "r.Update", "tweens", "r.LateUpdate", "late-tweens"}));
  g_log.clear();
  // Second frame: time 0.0333 -> one fixed step before Update.
  world.Tick();
  EXPECT_EQ(g_log, (std::vector<std::string>{"r.FixedUpdate", "physics", "r.Update", "tweens", "r.LateUpdate",
                                             "late-tweens"}));
}

TEST_F(FrameOrder, FixedStepsFollowScaledTimeAndStopAtScaleZero) {
  auto* go = eng::GameObject::Create("a");
  go->AddComponent<Recorder>();
  for (int i = 0; i < 60; ++i) world.Tick();  // one simulated second
  // Sixty frames of 1/60 s make 1 s, and 1 / 0.02 is 50 steps.
  EXPECT_EQ(eng::Time::fixedStepCount(), 50u);
  eng::Time::SetTimeScale(0.0f);
  for (int i = 0; i < 60; ++i) world.Tick();
  // Frames still run at scale zero, but only unscaled time moves on, from 1 s to 2 s.
  EXPECT_EQ(eng::Time::fixedStepCount(), 50u);
  EXPECT_NEAR(eng::Time::time(), 1.0, 1e-9);
  EXPECT_NEAR(eng::Time::unscaledTime(), 2.0, 1e-9);
  eng::Time::SetTimeScale(0.5f);
  for (int i = 0; i < 60; ++i) world.Tick();
  // One more second at half speed adds 0.5 s of game time, which is 25 steps on top of the 50.
  EXPECT_EQ(eng::Time::fixedStepCount(), 75u);
}

TEST_F(FrameOrder, StartRunsBeforeFirstUpdateAndNextFrameWhenCreatedDuringUpdate) {
  struct Spawner : eng::Component {
    bool done = false;
    void Update() override {
      // Without this guard the second Tick would create another object and log a second Awake.
      if (done) return;
      done = true;
      eng::GameObject::Create("late")->AddComponent<Recorder>("late");
    }
  };
  eng::GameObject::Create("s")->AddComponent<Spawner>();
  world.Tick();
  // The new component wakes inside the running Update, but gets neither Start nor Update until the
  // next frame.
  EXPECT_EQ(g_log, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
  g_log.clear();
  world.Tick();
  EXPECT_NE(std::find(g_log.begin(), g_log.end(), "late.Start"), g_log.end());
  EXPECT_LT(std::find(g_log.begin(), g_log.end(), "late.Start"), std::find(g_log.begin(), g_log.end(), "late.Update"));
}

TEST_F(FrameOrder, DeactivationCallsOnDisableAndReactivationOnEnableWithoutSecondAwake) {
  auto* parent = eng::GameObject::Create("p");
  auto* child = eng::GameObject::Create("c", parent->transform());
  child->AddComponent<Recorder>();
  world.Tick();
  g_log.clear();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // Only the inherited state changes: the child's own flag stays set, which is why reactivating
  // the parent is enough to bring it back.
  EXPECT_TRUE(child->activeSelf());
  world.Tick();
  parent->SetActive(true);
  // The Tick in between left no entry, so a component under an inactive parent gets no frame
  // hooks. Start does not run again either.
  EXPECT_EQ(g_log, (std::vector<std::string>{"r.OnDisable", "r.OnEnable"}));
}

TEST_F(FrameOrder, AwakeBatchDefersAwakeUntilFieldsAreSet) {
  Recorder* r = nullptr;
  {
    // The batch holds back Awake and OnEnable until it goes out of scope, so the inner braces
    // decide when they run.
    eng::AwakeBatch batch;
    r = eng::GameObject::Create("a")->AddComponent<Recorder>();
    EXPECT_TRUE(g_log.empty());
    r->id = "configured";
  }
  EXPECT_EQ(g_log, (std::vector<std::string>{"configured.Awake", "configured.OnEnable"}));
}

TEST_F(FrameOrder, ApplicationEventsReachActiveComponents) {
  struct AppListener : eng::Component {
    std::vector<std::string> seen;
    void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
    void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
    void OnApplicationQuit() override { seen.push_back("quit"); }
  };
  auto* l = eng::GameObject::Create("l")->AddComponent<AppListener>();
  world.Tick();
  world.SendApplicationFocus(false);
  world.SendApplicationPause(true);
  world.SendApplicationPause(false);
  world.SendApplicationQuit();
  EXPECT_EQ(l->seen, (std::vector<std::string>{"blur", "pause", "resume", "quit"}));
  EXPECT_TRUE(eng::Application::quitRequested());
  // Cleared so that the quit request does not stay set for later tests.
  eng::Application::ResetQuit();
}

TEST_F(FrameOrder, AnExceptionInUpdateIsLoggedAndOthersStillRun) {
  struct Thrower : eng::Component {
    void Update() override { throw std::runtime_error("boom"); }
  };
  std::vector<std::string> errors;
  eng::Debug::SetSink([&](eng::LogLevel level, std::string_view m) {
    if (level == eng::LogLevel::Error) errors.emplace_back(m);
  });
  eng::GameObject::Create("t")->AddComponent<Thrower>();
  eng::GameObject::Create("r")->AddComponent<Recorder>();
  world.Tick();
  // The sink holds a reference to the local errors vector, so it must be removed before the test
  // returns.
  eng::Debug::SetSink(nullptr);
  // One throwing Update in one frame gives exactly one error line, and the Recorder's Update still
  // has to appear in the log.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("boom"), std::string::npos);
  EXPECT_NE(std::find(g_log.begin(), g_log.end(), "r.Update"), g_log.end());
}

}  // namespace
