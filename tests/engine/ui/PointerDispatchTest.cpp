/*
 * Pointer events are posted to the input queue, a headless world is ticked, and the resulting
 * handler calls, button states and click counts are compared with what a user would expect.
 * Several events posted before one tick are handled in that frame in the order they were posted,
 * and many tests depend on this. Raycast, Tap and Click are called on the UI system directly and
 * show their results without a tick. Recorders write to one global log, which is cleared before
 * each test and sometimes in the middle of one. Layout positions have y up while pointer positions
 * have y down, so points are flipped on the way in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/ui/UITestSupport.h"

namespace {

using eng::InputEvent;
using eng::PointerEventData;
using eng::Vec2;

// Global so that recorders on different objects write to one list, which keeps the order of events
// between objects.
std::vector<std::string> g_events;

// Logs every pointer callback as "<object>:<event>" (with the pointer id when it is not 0).
class Recorder : public eng::Component,
                 public eng::IPointerDownHandler,
                 public eng::IPointerUpHandler,
                 public eng::IPointerEnterHandler,
                 public eng::IPointerExitHandler,
                 public eng::IPointerClickHandler {
 public:
  void OnPointerDown(const PointerEventData& d) override { Log("down", d); }
  void OnPointerUp(const PointerEventData& d) override { Log("up", d); }
  void OnPointerEnter(const PointerEventData& d) override { Log("enter", d); }
  void OnPointerExit(const PointerEventData& d) override { Log("exit", d); }
  void OnPointerClick(const PointerEventData& d) override { Log("click", d); }

 private:
  void Log(const char* what, const PointerEventData& d) {
    std::string s = gameObject()->name + ":" + what;
    if (d.pointerId != 0) s += "#" + std::to_string(d.pointerId);
    g_events.push_back(s);
  }
};

// Sees whether its button is held in each fixed step (to check input latency).
class HoldProbe : public eng::Component {
 public:
  // Must be set before the first fixed step, since FixedUpdate uses it without a null check.
  eng::Button* button = nullptr;
  std::vector<bool> heldInFixedSteps;
  void FixedUpdate() override { heldInFixedSteps.push_back(button->isPressed()); }
};

class PointerDispatch : public ::testing::Test {
 protected:
  void SetUp() override { g_events.clear(); }

  // Screen point (top-left origin) of a canvas-space point at scale 1.
  static Vec2 At(float x, float yUp) { return {x, 1080 - yUp}; }
  void Down(Vec2 p, int id = 0) { Post(InputEvent::Kind::PointerDown, p, id); }
  void Move(Vec2 p, int id = 0) { Post(InputEvent::Kind::PointerMove, p, id); }
  void Up(Vec2 p, int id = 0) { Post(InputEvent::Kind::PointerUp, p, id); }
  // Gives the event to Input only; the tests look for its effects after the next world.Tick().
  static void Post(InputEvent::Kind k, Vec2 p, int id) {
    InputEvent e;
    e.kind = k;
    e.position = p;
    e.pointerId = id;
    eng::Input::Post(e);
  }
  // Builds a button whose pointer events are logged under its name. The counter may be null, which
  // leaves out the click listener; otherwise it must outlive the button, because the listener
  // keeps the raw pointer.
  eng::Button* Button(const std::string& name, float x, float y, int* clicks) {
    auto* b = Testing::MakeButton(name, canvas->transform(), x, y);
    b->gameObject()->AddComponent<Recorder>();
    if (clicks) b->onClick.Add([clicks] { ++*clicks; });
    return b;
  }

  // Members are initialised in the order of declaration, so the world has to come before the UI
  // system taken from it and the canvas created in it. They are destroyed in reverse, the world
  // last.
  eng::World world{eng::WorldSettings{1.0 / 60.0}};
  eng::UISystem* ui = world.GetOrAddSystem<eng::UISystem>();
  eng::Canvas* canvas = Testing::MakeCanvas("Canvas");
  int clicksA = 0, clicksB = 0;
};

using Events = std::vector<std::string>;

TEST_F(PointerDispatch, PressAndReleaseOnAButtonClicksOnce) {
  auto* a = Button("A", 100, 100, &clicksA);
  Down(At(150, 150));
  world.Tick();
  EXPECT_TRUE(a->isPressed());
  EXPECT_EQ(a->currentSelectionState(), eng::SelectionState::Pressed);
  // A press alone is no click; the click comes with the release.
  EXPECT_EQ(clicksA, 0);
  Up(At(150, 150));
  world.Tick();
  EXPECT_FALSE(a->isPressed());
  EXPECT_EQ(clicksA, 1);
  // Enter comes before down, because a finger has no hover before it touches. The final exit comes
  // after the click, because a lifted finger is no longer over anything.
  EXPECT_EQ(g_events, (Events{"A:enter", "A:down", "A:up", "A:click", "A:exit"}));
}

// Checks input latency: a press must be visible to the first fixed step that runs after it was
// posted, and quick taps must not be merged or lost.
TEST_F(PointerDispatch, PressAndReleaseInOneFrameStillClicksAndTheNextFixedStepSeesThePress) {
  auto* a = Button("A", 100, 100, &clicksA);
  auto* probe = a->gameObject()->AddComponent<HoldProbe>();
  probe->button = a;
  while (probe->heldInFixedSteps.empty()) world.Tick();
  // The old size is also the index of the next entry, so element [before] below is the first fixed
  // step after the press. The loops tick until a step is recorded, since a frame need not contain
  // one.
  std::size_t before = probe->heldInFixedSteps.size();
  Down(At(150, 150));
  while (probe->heldInFixedSteps.size() == before) world.Tick();
  EXPECT_TRUE(probe->heldInFixedSteps[before]);
  // The first release ends the press made above, and the pair after it is a whole tap, so a single
  // tick must deliver two clicks.
  Up(At(150, 150));
  Down(At(150, 150));
  Up(At(150, 150));
  world.Tick();
  EXPECT_EQ(clicksA, 2);
}

TEST_F(PointerDispatch, SlidingOffAndBackOnKeepsThePressAndClicksOnlyOverTheButton) {
  auto* a = Button("A", 100, 100, &clicksA);
  Down(At(150, 150));
  Move(At(600, 600));  // slide off
  world.Tick();
  // Off the button, the look returns to normal while the press itself is kept. The two are tracked
  // separately, which is why sliding back and releasing can still click.
  EXPECT_EQ(a->currentSelectionState(), eng::SelectionState::Normal);
  EXPECT_TRUE(a->isPressed());
  Move(At(160, 150));  // slide back on
  Up(At(160, 150));
  world.Tick();
  EXPECT_EQ(clicksA, 1);
  EXPECT_EQ(g_events, (Events{"A:enter", "A:down", "A:exit", "A:enter", "A:up", "A:click", "A:exit"}));

  // Released away from the button: the release still goes to it, but no click.
  g_events.clear();
  Down(At(150, 150));
  Move(At(600, 600));
  Up(At(600, 600));
  world.Tick();
  EXPECT_EQ(clicksA, 1);
  // No exit follows the release this time: the pointer had already left when it moved away.
  EXPECT_EQ(g_events, (Events{"A:enter", "A:down", "A:exit", "A:up"}));
}

// Hover follows the finger while the press stays with the button where it began. B is therefore
// entered and inside, but not pressed, and gets neither down nor up.
TEST_F(PointerDispatch, AFingerMovingFromOneButtonToAnotherExitsTheFirstAndEntersTheSecond) {
  Button("A", 100, 100, &clicksA);
  auto* b = Button("B", 400, 100, &clicksB);
  Down(At(150, 150));
  Move(At(450, 150));
  world.Tick();
  EXPECT_EQ(g_events, (Events{"A:enter", "A:down", "A:exit", "B:enter"}));
  EXPECT_TRUE(b->isPointerInside());
  EXPECT_FALSE(b->isPressed());
  g_events.clear();
  Up(At(450, 150));
  world.Tick();
  // The release belongs to the pressed button; neither clicks; the lifted finger leaves B.
  EXPECT_EQ(g_events, (Events{"A:up", "B:exit"}));
  EXPECT_EQ(clicksA + clicksB, 0);
  EXPECT_FALSE(b->isPointerInside());
}

TEST_F(PointerDispatch, HiddenNonInteractableAndNonTargetObjectsAreNotHit) {
  // Both buttons have the same position and Over is created later, so it is on top whenever it can
  // be hit.
  auto* under = Button("Under", 100, 100, &clicksA);
  auto* over = Button("Over", 100, 100, &clicksB);
  Vec2 p = At(150, 150);

  over->gameObject()->SetActive(false);  // hidden: the pointer reaches what is below
  // The changed flags are read by the next Raycast without a tick in between.
  EXPECT_EQ(ui->Raycast(p), under->gameObject());
  over->gameObject()->SetActive(true);
  EXPECT_EQ(ui->Raycast(p), over->gameObject());

  over->GetComponent<eng::Image>()->raycastTarget = false;
  EXPECT_EQ(ui->Raycast(p), under->gameObject());
  over->GetComponent<eng::Image>()->raycastTarget = true;

  auto* group = over->gameObject()->AddComponent<eng::CanvasGroup>();
  group->blocksRaycasts = false;
  EXPECT_EQ(ui->Raycast(p), under->gameObject());
  group->blocksRaycasts = true;

  // A non-interactable button is hit (it blocks what is below) but a press on it does nothing.
  over->interactable = false;
  // A click on Under would mean that the press fell through, so the sum of both counters is
  // checked.
  Down(p);
  Up(p);
  world.Tick();
  EXPECT_EQ(clicksA + clicksB, 0);
  EXPECT_FALSE(over->isPressed());
  EXPECT_EQ(over->currentSelectionState(), eng::SelectionState::Disabled);

  // The same through a CanvasGroup that is not interactable.
  over->interactable = true;
  group->interactable = false;
  Down(p);
  Up(p);
  world.Tick();
  EXPECT_EQ(clicksA + clicksB, 0);
  // The same press now clicks, which shows that the group flag alone was holding it back.
  group->interactable = true;
  Down(p);
  Up(p);
  world.Tick();
  EXPECT_EQ(clicksB, 1);
}

TEST_F(PointerDispatch, TheTopmostSiblingAndTheHighestCanvasWin) {
  auto* first = Button("First", 100, 100, &clicksA);
  auto* second = Button("Second", 150, 120, &clicksB);  // overlaps, drawn later
  // The point lies in the overlap of both buttons, so only drawing order decides which is hit.
  Vec2 p = At(200, 150);
  EXPECT_EQ(ui->Raycast(p), second->gameObject());
  // Sibling order is drawing order: the last sibling is drawn last and is hit first.
  first->transform()->SetAsLastSibling();
  EXPECT_EQ(ui->Raycast(p), first->gameObject());
  // A child draws over its parent.
  auto* child = Testing::MakeButton("Child", first->transform(), 50, 0, 100, 100);
  // The child's position is relative to its parent, so it covers 150 to 250 across and 100 to 200
  // up, with the point inside.
  EXPECT_EQ(ui->Raycast(p), child->gameObject());

  // A canvas with a higher sorting order is on top; with a lower one it is below.
  auto* popup = Testing::MakeCanvas("Popup", 5);
  auto* cover = Testing::MakeButton("Cover", popup->transform(), 0, 0, 1920, 1080);
  EXPECT_EQ(ui->Raycast(p), cover->gameObject());
  popup->sortingOrder = -1;
  EXPECT_EQ(ui->Raycast(p), child->gameObject());
  auto all = ui->RaycastAll(p);
  // Child, First, Second and Cover all lie under the point. The list runs from front to back, so
  // the popup with order -1 comes last.
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all.back(), cover->gameObject());
}

// Finger 1 taps B while finger 0 holds A. Neither the press on A nor its later click may be
// affected by the other finger's release.
TEST_F(PointerDispatch, FingersAreTrackedSeparately) {
  auto* a = Button("A", 100, 100, &clicksA);
  Button("B", 400, 100, &clicksB);
  Down(At(150, 150), 0);
  Down(At(450, 150), 1);
  Up(At(450, 150), 1);
  world.Tick();
  EXPECT_EQ(clicksB, 1);
  EXPECT_TRUE(a->isPressed());
  EXPECT_EQ(clicksA, 0);
  Up(At(150, 150), 0);
  world.Tick();
  EXPECT_EQ(clicksA, 1);
}

// Unlike a finger, the mouse can highlight a button without pressing it, and it stays inside after
// the release, so no exit is due.
TEST_F(PointerDispatch, TheMouseKeepsHoveringAfterRelease) {
  auto* a = Button("A", 100, 100, &clicksA);
  Move(At(150, 150), eng::kMousePointerId);
  world.Tick();
  EXPECT_EQ(a->currentSelectionState(), eng::SelectionState::Highlighted);
  Down(At(150, 150), eng::kMousePointerId);
  Up(At(150, 150), eng::kMousePointerId);
  world.Tick();
  EXPECT_EQ(clicksA, 1);
  EXPECT_TRUE(a->isPointerInside());
  world.Tick();
  EXPECT_NE(a->GetComponent<eng::Image>()->tint(), eng::Color::White());  // highlighted tint applied
}

TEST_F(PointerDispatch, ScriptedClickAndTapGoThroughHitTesting) {
  Button("A", 1700, 900, &clicksA);  // upper-right area
  // Click finds the object by its path and has clicked by the time it returns; no tick is needed.
  EXPECT_TRUE(ui->Click("Canvas/A").ok);
  EXPECT_EQ(clicksA, 1);

  // Tap takes design pixels (top-left origin) whatever the screen size.
  ui->SetScreenSize({960, 540});
  // In y-up design units the point is (1750, 960), within the button. On this half-size screen it
  // is pixel (875, 60), so Tap has to convert it.
  ui->Tap({1750, 120});
  EXPECT_EQ(clicksA, 2);

  // The automation posts a Click event with the path.
  InputEvent e;
  e.kind = InputEvent::Kind::Click;
  e.name = "Canvas/A";
  eng::Input::Post(e);
  world.Tick();
  EXPECT_EQ(clicksA, 3);

  // An unknown path is reported through the result, with the path in the message.
  auto missing = ui->Click("Canvas/Nope");
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.error.find("Canvas/Nope"), std::string::npos);

  // Added last and as large as the canvas, this button lies over A. A scripted click must then
  // fail and name the cover, as a real pointer could not reach A either.
  Testing::MakeButton("Modal", canvas->transform(), 0, 0, 1920, 1080);
  auto covered = ui->Click("Canvas/A");
  EXPECT_FALSE(covered.ok);
  EXPECT_NE(covered.error.find("covered by 'Canvas/Modal'"), std::string::npos);
  EXPECT_EQ(clicksA, 3);
}

TEST_F(PointerDispatch, DeactivatingThePressedButtonDropsItsState) {
  auto* a = Button("A", 100, 100, &clicksA);
  // Runs in the middle of the click, after the counter's listener, so the button goes inactive
  // while its own release is being handled.
  a->onClick.Add([a] { a->gameObject()->SetActive(false); });  // a panel closing itself
  Down(At(150, 150));
  Up(At(150, 150));
  world.Tick();
  EXPECT_EQ(clicksA, 1);
  a->gameObject()->SetActive(true);
  // Reactivating must not bring back the press or the hover from before the button was hidden.
  EXPECT_FALSE(a->isPressed());
  EXPECT_FALSE(a->isPointerInside());
  // A press that began before the button was hidden does not click it after.
  Down(At(150, 150));
  world.Tick();
  // The press has been dispatched by the tick above, so the button is hidden between press and
  // release.
  a->gameObject()->SetActive(false);
  Up(At(150, 150));
  world.Tick();
  a->gameObject()->SetActive(true);
  EXPECT_EQ(clicksA, 1);
}

TEST_F(PointerDispatch, TogglesFlipOnClickAndStayExclusiveInAGroup) {
  auto* groupGo = eng::GameObject::Create("Group", canvas->transform());
  auto* group = groupGo->AddComponent<eng::ToggleGroup>();
  // Builds a toggle that is hit through its own image. The check mark is a child drawn over it,
  // and turning off its raycastTarget keeps it from taking the pointer.
  auto make = [&](const std::string& name, float x) {
    auto* rt = Testing::MakeRect(name, canvas->transform(), x, 100, 100, 100);
    rt->gameObject()->AddComponent<eng::Image>();
    auto* t = rt->gameObject()->AddComponent<eng::Toggle>();
    auto* check = Testing::MakeRect("Check", rt->transform(), 0, 0, 100, 100)->gameObject()->AddComponent<eng::Image>();
    check->raycastTarget = false;
    t->graphic = check;
    return t;
  };
  auto* music = make("Music", 100);
  auto* sound = make("Sound", 300);
  std::vector<bool> musicValues;
  music->onValueChanged.Add([&](bool v) { musicValues.push_back(v); });

  ui->Tap({150, 1080 - 150});
  EXPECT_TRUE(music->isOn());
  // The graphic follows the value: enabled when on, disabled when off.
  EXPECT_TRUE(music->graphic->enabled());
  ui->Tap({150, 1080 - 150});
  EXPECT_FALSE(music->isOn());
  EXPECT_FALSE(music->graphic->enabled());
  EXPECT_EQ(musicValues, (std::vector<bool>{true, false}));

  music->SetGroup(group);
  sound->SetGroup(group);
  // Turning sound on has to turn music off, since a group keeps at most one toggle on.
  music->SetIsOn(true);
  sound->SetIsOn(true);
  EXPECT_FALSE(music->isOn());
  ui->Tap({350, 1080 - 150});  // clicking the "on" toggle of a group cannot leave none on
  EXPECT_TRUE(sound->isOn());
  music->SetIsOnWithoutNotify(true);
  // Had the call notified, the last entry would be true.
  EXPECT_EQ(musicValues.back(), false);  // no notification, but the group still moved
  EXPECT_FALSE(sound->isOn());
}

}  // namespace
