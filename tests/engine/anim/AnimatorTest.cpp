// Animator: triggers, exit times, loops, speed, Any State, hooks, transitions, Play and frames.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace eng;
using Testing::AnimatorFixture;

namespace {

// Idle loops until the Jump trigger arrives. Jump plays once for 0.25 s, which is 15 frames at 60
// per second, and returns by exit time alone. No transition tests "Other", which lets a test show
// that an untested trigger stays set.
const char* kJumpController = R"({
  "name": "Jumper",
  "parameters": [{"name": "Jump", "type": "trigger"}, {"name": "Other", "type": "trigger"}],
  "layers": [{
    "name": "Base Layer",
    "states": [{"name": "Idle", "length": 1.0}, {"name": "Jump", "length": 0.25, "loop": false}],
    "transitions": [
      {"from": "Idle", "to": "Jump", "conditions": [{"parameter": "Jump", "mode": "If"}]},
      {"from": "Jump", "to": "Idle", "hasExitTime": true, "exitTime": 1.0}
    ]
  }]
})";

// Sets a trigger from Update, as game code does.
class Jumper : public Component {
 public:
  // A request for one jump. Update clears it after use, so setting it once sets the trigger once.
  bool jumpNow = false;
  void Update() override {
    if (jumpNow) GetComponent<Animator>()->SetTrigger("Jump");
    jumpNow = false;
  }
};

// One log shared by all hook instances and by the tests in this program. It outlives a single
// test, so SetUp has to empty it.
std::vector<std::string>& HookLog() {
  static std::vector<std::string> log;
  return log;
}

// Logs every call with the state's name; reads its "percent" field from the controller.
class LoggingSmb : public StateMachineBehaviour {
 public:
  // Stays 0 for a hook entry that gives no such field, as in state B of kHookController.
  float percent = 0.0f;
  void Load(const StateHookFields& fields) override { percent = fields.Float("percent", 0.0f); }
  void OnStateEnter(Animator*, const AnimatorStateInfo& info, int) override {
    HookLog().push_back("enter " + info.name);
  }
  void OnStateUpdate(Animator*, const AnimatorStateInfo& info, int) override {
    // Repeated updates of one state collapse into a single line, so the log does not depend on how
    // many frames a state is held. During a transition two states update in turn, the last line
    // differs each time, and every update is logged.
    if (HookLog().empty() || HookLog().back() != "update " + info.name) HookLog().push_back("update " + info.name);
  }
  void OnStateExit(Animator*, const AnimatorStateInfo& info, int) override { HookLog().push_back("exit " + info.name); }
};

// State B lasts 0.5 s at speed 2, so with PowerMultiply at its default of 1 one loop takes 0.25 s.
// Its four frames each cover a quarter of the normalised time. Hooks appear in both accepted
// forms: an object with fields in A and a bare class name in B.
const char* kHookController = R"({
  "parameters": [{"name": "Go", "type": "bool"}, {"name": "PowerMultiply", "type": "float", "default": 1}],
  "layers": [{
    "name": "Base Layer",
    "states": [
      {"name": "A", "length": 1.0, "hooks": [{"class": "LoggingSmb", "percent": 0.4}]},
      {"name": "B", "length": 0.5, "speed": 2, "speedParameter": "PowerMultiply", "hooks": ["LoggingSmb"],
       "frames": ["b0", "b1", "b2", "b3"]}
    ],
    "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "If"}], "duration": 0.1}]
  }]
})";

}  // namespace

class AnimatorTest : public AnimatorFixture {
 protected:
  // The hook class is registered before any test makes an animator whose controller names it,
  // since an unregistered class is skipped with a warning.
  void SetUp() override {
    RegisterStateHook<LoggingSmb>("LoggingSmb");
    HookLog().clear();
  }
  // The time scale is global and one test sets it to 0. Without the reset, animators in later
  // tests would stand still.
  void TearDown() override { Time::SetTimeScale(1.0f); }
};

TEST_F(AnimatorTest, ATriggerStaysSetUntilOneTransitionConsumesIt) {
  Animator* a = Make(kJumpController);
  auto* jumper = a->gameObject()->AddComponent<Jumper>();
  Frames(1);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  // Set in Update, consumed by the animator later in the same frame.
  jumper->jumpNow = true;
  Frames(1);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Jump"));
  EXPECT_FALSE(a->GetBool("Jump"));
  // A trigger set while no transition tests it waits: Jump -> Idle (exit time) -> Jump again.
  a->SetTrigger("Jump");
  a->SetTrigger("Other");
  // Five frames are about 0.08 s, well inside the 0.25 s jump, so the new trigger is still
  // waiting.
  Frames(5);
  EXPECT_TRUE(a->GetBool("Jump"));
  std::vector<std::string> visited = {"Jump"};
  for (int i = 0; i < 15; ++i) {  // Jump ends after 0.25 s
    world.Tick();
    const std::string now = a->GetCurrentAnimatorStateInfo(0).name;
    if (now != visited.back()) visited.push_back(now);
  }
  // The list holds changes seen at the end of a frame. Idle appears in it, so the waiting trigger
  // is not used in the same frame that returns from Jump; the animator rests in Idle for at least
  // one frame first.
  EXPECT_EQ(visited, (std::vector<std::string>{"Jump", "Idle", "Jump"}));
  EXPECT_FALSE(a->GetBool("Jump"));
  EXPECT_TRUE(a->GetBool("Other"));  // never tested, never consumed
  // Once consumed it fires no second time.
  Frames(30);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  a->SetTrigger("Jump");
  // Setting and resetting between two frames leaves nothing for the animator to see, so it stays
  // in Idle.
  a->ResetTrigger("Jump");
  Frames(5);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, ExitTimeBelowOneFiresAtThatPointOfALoopWhenTheConditionsHold) {
  Animator* a = Make(R"({
    "parameters": [{"name": "Ready", "type": "bool"}],
    "layers": [{"name": "L", "states": [{"name": "Walk", "length": 1.0}, {"name": "Stop"}],
      "transitions": [{"from": "Walk", "to": "Stop", "hasExitTime": true, "exitTime": 0.5,
                       "conditions": [{"parameter": "Ready", "mode": "If"}]}]}]})");
  a->SetBool("Ready", true);
  // The exit point lies at 0.5 s, or frame 30. After 29 frames the time is 0.483, and two more
  // take it to 0.517, which avoids testing the exact boundary.
  Frames(29);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
  Frames(2);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Stop"));

  // Conditions false at the crossing: the next chance is the same point of the next loop.
  Animator* b = Make(R"({
    "parameters": [{"name": "Ready", "type": "bool"}],
    "layers": [{"name": "L", "states": [{"name": "Walk", "length": 1.0}, {"name": "Stop"}],
      "transitions": [{"from": "Walk", "to": "Stop", "hasExitTime": true, "exitTime": 0.5,
                       "conditions": [{"parameter": "Ready", "mode": "If"}]}]}]})");
  // Forty frames reach 0.67, so the crossing at 0.5 has passed while Ready was still false.
  // Setting it now must not fire the transition late.
  Frames(40);
  b->SetBool("Ready", true);
  Frames(48);  // 88 frames = 1.47 loops
  EXPECT_TRUE(b->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
  // Frame 91 is at 1.517, just past the second crossing at 1.5.
  Frames(3);
  EXPECT_TRUE(b->GetCurrentAnimatorStateInfo(0).IsName("Stop"));
}

TEST_F(AnimatorTest, NormalisedTimeCountsLoopsAndSpeedsMultiply) {
  Animator* a = Make(R"({"layers": [{"name": "L", "states": [{"name": "Run", "length": 0.5}]}]})");
  Frames(75);  // 1.25 s of a 0.5 s loop
  AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
  // 1.25 s divided by 0.5 s gives 2.5: the whole part is the number of finished loops and the
  // fraction is the place within the current one.
  EXPECT_NEAR(info.normalizedTime, 2.5f, 1e-3f);
  EXPECT_EQ(static_cast<int>(std::floor(info.normalizedTime)), 2);
  EXPECT_FLOAT_EQ(info.length, 0.5f);

  Animator* b = Make(kHookController);
  b->Play("B");
  b->SetFloat("PowerMultiply", 1.5f);
  Frames(30);  // 0.5 s x speed 2 x multiplier 1.5 over a 0.5 s clip
  info = b->GetCurrentAnimatorStateInfo(0);
  EXPECT_NEAR(info.normalizedTime, 3.0f, 1e-3f);
  // The info reports the parameter's value alone, not its product with the state's own speed of 2.
  EXPECT_FLOAT_EQ(info.speedMultiplier, 1.5f);
  // The animator's speed multiplies the other two: 0.5 s x 2 x 1.5 x 0.5 over a 0.5 s clip adds
  // 1.5, taking the time from 3.0 to 4.5.
  b->speed = 0.5f;
  Frames(30);
  EXPECT_NEAR(b->GetCurrentAnimatorStateInfo(0).normalizedTime, 4.5f, 1e-3f);
  // Game time stops with the time scale.
  Time::SetTimeScale(0.0f);
  Frames(30);
  EXPECT_NEAR(b->GetCurrentAnimatorStateInfo(0).normalizedTime, 4.5f, 1e-3f);
}

TEST_F(AnimatorTest, AnyStateTransitionsLeaveEveryStateButNotTheTargetUnlessAllowed) {
  const std::string json = R"({
    "parameters": [{"name": "Dead", "type": "trigger"}, {"name": "Move", "type": "float"}],
    "layers": [{"name": "L", "states": [{"name": "Idle"}, {"name": "Walk"}, {"name": "Dead", "hooks": ["LoggingSmb"]}],
      "transitions": [
        {"from": "Any State", "to": "Dead", "conditions": [{"parameter": "Dead", "mode": "If"}]},
        {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Move", "mode": "Greater", "threshold": 0.1}]}
      ]}]})";
  Animator* a = Make(json);
  a->SetFloat("Move", 1.0f);
  Frames(2);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
  a->SetTrigger("Dead");
  Frames(1);
  // IsName accepts the name with its layer in front as well as the bare state name used above.
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("L.Dead"));
  a->SetTrigger("Dead");
  Frames(3);
  EXPECT_TRUE(a->GetBool("Dead"));  // not consumed: Dead -> Dead is not allowed
  EXPECT_EQ(std::count(HookLog().begin(), HookLog().end(), "enter Dead"), 1);

  std::string self = json;
  // The 13 characters replaced are exactly the matched text, from the opening quote of "to"
  // through the comma. A change to that text in the JSON needs the same change here and in the
  // count.
  self.replace(self.find(R"("to": "Dead",)"), 13, R"("to": "Dead", "canTransitionToSelf": true,)");
  // The first animator still ticks in this world and sits in Dead. It can add update lines, but it
  // enters and exits nothing, so the counts below belong to the second one.
  HookLog().clear();
  Animator* b = Make(self);
  b->SetTrigger("Dead");
  Frames(2);
  b->SetTrigger("Dead");
  Frames(2);
  EXPECT_FALSE(b->GetBool("Dead"));
  // The first entry comes from Idle and the second from Dead itself, which also accounts for the
  // single exit.
  EXPECT_EQ(std::count(HookLog().begin(), HookLog().end(), "enter Dead"), 2);
  EXPECT_EQ(std::count(HookLog().begin(), HookLog().end(), "exit Dead"), 1);
}

TEST_F(AnimatorTest, HooksRunEnterUpdateExitInOrderAndNotWhileDisabled) {
  Animator* a = Make(kHookController);
  Frames(2);
  a->SetBool("Go", true);
  Frames(3);  // inside the 0.1 s transition
  EXPECT_TRUE(a->IsInTransition(0));
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("A"));  // still the state being left
  EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("B"));
  // Of the three frames the first starts the transition and B advances in the other two: 2 frames
  // x speed 2 / 60 / 0.5 s = 0.133.
  EXPECT_NEAR(a->GetNextAnimatorStateInfo(0).normalizedTime, 2.0f * 2.0f / 60.0f / 0.5f, 1e-4f);
  Frames(5);
  EXPECT_FALSE(a->IsInTransition(0));
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("B"));
  // Outside a transition there is no next state, and the info then has a name hash of 0.
  EXPECT_EQ(a->GetNextAnimatorStateInfo(0).shortNameHash, 0);
  // B is entered before A is exited, and both update in between. The six pairs of updates are the
  // six frames of the 0.1 s transition.
  const std::vector<std::string> expected = {"enter A",  "update A", "enter B",  "update A", "update B", "update A",
                                             "update B", "update A", "update B", "update A", "update B", "update A",
                                             "update B", "update A", "update B", "exit A",   "update B"};
  std::vector<std::string> got = HookLog();
  // Only the start of the log is compared. If the log is too short, the sizes differ and the
  // comparison fails.
  got.resize(std::min(got.size(), expected.size()));
  EXPECT_EQ(got, expected);
  ASSERT_NE(a->GetBehaviour<LoggingSmb>(), nullptr);
  // The single lookup gives A's hook, the one with 0.4 in the file. The list has two entries
  // because A and B each have a hook of their own.
  EXPECT_FLOAT_EQ(a->GetBehaviour<LoggingSmb>()->percent, 0.4f);
  EXPECT_EQ(a->GetBehaviours<LoggingSmb>().size(), 2u);

  // Disabled: no advance and no hook; enabled again: carries on from the same state and time.
  const float before = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
  const std::size_t calls = HookLog().size();
  a->SetEnabled(false);
  Frames(20);
  EXPECT_EQ(HookLog().size(), calls);
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, before);
  // The object is switched off before the component is switched back on, so this part shows that
  // an inactive object alone is enough to stop the animator.
  a->gameObject()->SetActive(false);
  a->SetEnabled(true);
  Frames(5);
  EXPECT_EQ(HookLog().size(), calls);
  a->gameObject()->SetActive(true);
  Frames(1);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("B"));
  EXPECT_GT(a->GetCurrentAnimatorStateInfo(0).normalizedTime, before);
}

TEST_F(AnimatorTest, PlaySwitchesAtTheNextAdvanceAndFramesFollowNormalisedTime) {
  Animator* a = Make(kHookController);
  Frames(1);
  a->Play("B", 0, 0.3f);
  // Play only records the request; the state changes during the next tick.
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("A"));
  EXPECT_EQ(a->CurrentFrame(0), -1);   // A has no frames
  // B's speed becomes 2 x 0, so it stays at the requested 0.3, and 0.3 x 4 frames = 1.2 selects
  // index 1.
  a->SetFloat("PowerMultiply", 0.0f);  // hold B still
  Frames(1);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("B"));
  EXPECT_EQ(a->CurrentFrame(0), 1);
  EXPECT_EQ(a->CurrentFrameName(0), "b1");
  a->Play("B", 0, 2.8f);  // looping: the fraction picks the frame
  Frames(1);
  // The fraction of 2.8 is 0.8, and 0.8 x 4 = 3.2 selects index 3.
  EXPECT_EQ(a->CurrentFrame(0), 3);
  // Play cuts straight over, so A exits before B enters, the reverse of the order in a timed
  // transition.
  EXPECT_EQ((std::vector<std::string>(HookLog().begin(), HookLog().begin() + 4)),
            (std::vector<std::string>{"enter A", "update A", "exit A", "enter B"}));
  // Rebind: defaults back, the default state entered again at the next advance.
  a->Rebind();
  // Parameters and the reported state go back at once, without a tick. Only the enter hook waits
  // for the next frame.
  EXPECT_FLOAT_EQ(a->GetFloat("PowerMultiply"), 1.0f);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("A"));
  HookLog().clear();
  Frames(1);
  EXPECT_EQ(HookLog().front(), "enter A");
}

TEST_F(AnimatorTest, ControllerSwapResetsAndUnknownNamesWarnOnce) {
  std::vector<std::string> lines;
  Debug::SetSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
  Animator* a = Make(kHookController);
  a->SetFloat("Nope", 1.0f);
  a->SetFloat("Nope", 2.0f);
  a->SetTrigger("Go");  // a bool, not a trigger
  // Two lines from three calls: one for the unknown name, however often it is used, and one for
  // the parameter of the wrong type.
  EXPECT_EQ(lines.size(), 2u);
  a->SetBool("Go", true);
  Frames(10);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("B"));
  a->SetRuntimeAnimatorController(AnimatorController::Parse(kJumpController, "jump.json"));
  // The swap takes effect without a tick: the new default state is reported and the old
  // controller's parameters are gone.
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_FALSE(a->HasParameter(Animator::StringToHash("Go")));
  EXPECT_TRUE(a->HasState(0, Animator::StringToHash("Base Layer.Jump")));

  // A hook class nobody registered is reported with the file and state, and skipped.
  lines.clear();
  Animator* b = Make(R"({"layers": [{"name": "L", "states": [{"name": "S", "hooks": ["MissingSmb"]}]}]})");
  Frames(2);
  // Two frames produce one line, so the missing hook is not reported again on each tick.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("test.json"), std::string::npos);
  EXPECT_NE(lines[0].find("state 'S'"), std::string::npos);
  EXPECT_NE(lines[0].find("MissingSmb"), std::string::npos);
  EXPECT_TRUE(b->GetCurrentAnimatorStateInfo(0).IsName("S"));
  Debug::SetSink(nullptr);
}
