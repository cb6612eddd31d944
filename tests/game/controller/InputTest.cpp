// Touch buttons: clicks for one frame, holds, sliding between buttons, the axis and releasing all.
#include <gtest/gtest.h>

#include "engine/ui/PointerEvents.h"
#include "engine/ui/UISystem.h"
#include "game/controller/TouchButtonsFade.h"
#include "tests/game/controller/PlayerWorld.h"

using namespace Tavro;
using Testing::PlayerWorld;

namespace {
class InputTest : public ::testing::Test {
 protected:
  PlayerWorld w{"ground.tmj"};
  InputSystem* input = InputSystem::Instance();
  InputComponent* Button(InputType t) { return input->GetInputComponent(t); }
};

eng::PointerEventData Finger(eng::GameObject* pressed = nullptr) {
  eng::PointerEventData d;
  d.pointerId = 1;
  d.pointerPress = pressed;
  return d;
}
}  // namespace

TEST_F(InputTest, TheLevelGetsOneButtonPerTypeUnderCanvasMainInput) {
  ASSERT_NE(input, nullptr);
  for (int i = 0; i < kInputTypeCount; ++i) {
    InputComponent* b = Button(static_cast<InputType>(i));
    ASSERT_NE(b, nullptr) << i;
    EXPECT_EQ(b->gameObject()->Path(), "Canvas/Main/Input/" + std::string(InputTypeName(b->type)));
  }
  // Pipes and the hand show their buttons when needed.
  EXPECT_FALSE(Button(InputType::GoDown)->gameObject()->activeSelf());
  EXPECT_FALSE(Button(InputType::Punch)->gameObject()->activeSelf());
}

TEST_F(InputTest, PressAndReleaseWithinOneFrameStillClicksOnceThatFrame) {
  w.Frames(1);
  w.Press(InputType::Shoot);
  w.Release(InputType::Shoot);
  // Both events arrive at the start of the next frame, as the World delivers them.
  eng::Input::Dispatch();
  InputComponent* shoot = Button(InputType::Shoot);
  EXPECT_TRUE(input->GetInput(InputType::Shoot));
  EXPECT_FALSE(shoot->IsHold());
  input->ProcessDone();
  EXPECT_FALSE(input->GetInput(InputType::Shoot));
}

TEST_F(InputTest, AxisFollowsTheDirectionButtonsAndCancelsWhenBothAreHeld) {
  struct Case {
    bool left, right;
    float axis;
  } cases[] = {{false, false, 0}, {true, false, -1}, {false, true, 1}, {true, true, 0}};
  for (const Case& c : cases) {
    input->RealeaseAll();
    if (c.left) Button(InputType::MoveLeft)->OnPointerDown(Finger());
    if (c.right) Button(InputType::MoveRight)->OnPointerDown(Finger());
    input->ProcessDone();  // holds alone keep the axis
    EXPECT_EQ(input->GetAxis01(), c.axis) << c.left << c.right;
  }
}

TEST_F(InputTest, SlidingMovesAHoldOnlyOntoHoldableButtons) {
  InputComponent* left = Button(InputType::MoveLeft);
  InputComponent* right = Button(InputType::MoveRight);
  InputComponent* shoot = Button(InputType::Shoot);
  ASSERT_TRUE(right->holdable);
  ASSERT_FALSE(shoot->holdable);
  left->OnPointerDown(Finger());
  left->OnPointerExit(Finger(left->gameObject()));
  right->OnPointerEnter(Finger(left->gameObject()));
  EXPECT_FALSE(left->IsHold());
  EXPECT_TRUE(right->IsHold());
  right->OnPointerExit(Finger(left->gameObject()));
  shoot->OnPointerEnter(Finger(left->gameObject()));
  EXPECT_FALSE(shoot->IsUse());
  // A hovering mouse is no finger on the button.
  eng::PointerEventData mouse;
  mouse.pointerId = eng::kMousePointerId;
  right->OnPointerEnter(mouse);
  EXPECT_FALSE(right->IsHold());
}

TEST_F(InputTest, NamedButtonEventsPressOnlyShownButtonsButAlwaysRelease) {
  w.Press(InputType::GoDown);  // hidden: ignored
  w.Press(InputType::Jump);
  w.Frames(1);
  EXPECT_FALSE(Button(InputType::GoDown)->IsUse());
  EXPECT_TRUE(Button(InputType::Jump)->IsHold());
  Button(InputType::Jump)->gameObject()->SetActive(false);
  w.Release(InputType::Jump);
  w.Frames(1);
  EXPECT_FALSE(Button(InputType::Jump)->IsHold());
}

TEST_F(InputTest, ReleaseAllForgetsEveryClickAndHold) {
  for (int i = 0; i < kInputTypeCount; ++i) Button(static_cast<InputType>(i))->OnPointerDown(Finger());
  input->RealeaseAll();
  for (int i = 0; i < kInputTypeCount; ++i) EXPECT_FALSE(Button(static_cast<InputType>(i))->IsUse()) << i;
  EXPECT_EQ(input->GetAxis01(), 0.0f);
}

// 1. a key press fades the buttons' drawing out, and the buttons stay shown: keys keep pressing them;
// 2. a finger on a faded button brings them back at once, and the press counts.
TEST_F(InputTest, KeyPressesFadeTheButtonsOutAndATouchOnOneBringsThemBack) {
  auto* fade = TouchButtonsFade::Above(Button(InputType::Jump)->gameObject());
  ASSERT_NE(fade, nullptr) << "the touch controls carry their fade";
  w.Frames(2);
  EXPECT_FLOAT_EQ(fade->Alpha(), 1.0f);
  w.Press(InputType::MoveRight);
  w.Frames(2);
  EXPECT_TRUE(fade->IsFaded());
  EXPECT_GT(fade->Alpha(), 0.0f) << "a fade, not a cut";
  w.Frames(30);
  EXPECT_FLOAT_EQ(fade->Alpha(), fade->fadedAlpha);
  EXPECT_TRUE(Button(InputType::MoveRight)->gameObject()->activeInHierarchy());
  EXPECT_TRUE(Button(InputType::MoveRight)->IsHold()) << "a key still holds its faded button";
  w.Release(InputType::MoveRight);
  w.Frames(1);

  // The jump button's centre, as a finger on the screen would touch it (through the UI's pointer
  // handling, which the player tests' world does not have by default).
  w.world.GetOrAddSystem<eng::UISystem>();
  w.Frames(1);
  // Design pixels from the top-left: the button sits 190 px in from the right and the bottom edge.
  const eng::Vec2 at{1920.0f - 190.0f, 1080.0f - 190.0f};
  eng::Input::Post({eng::InputEvent::Kind::PointerDown, "", at, 1});
  eng::Input::Dispatch();
  EXPECT_FALSE(fade->IsFaded());
  EXPECT_FLOAT_EQ(fade->Alpha(), 1.0f);
  EXPECT_TRUE(input->GetInput(InputType::Jump)) << "the touch on the faded button pressed it";
  eng::Input::Post({eng::InputEvent::Kind::PointerUp, "", at, 1});
  w.Frames(1);
}
