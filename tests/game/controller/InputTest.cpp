// Touch buttons: clicks for one frame, holds, sliding between buttons, the axis and releasing all.
#include <gtest/gtest.h>

#include "engine/ui/PointerEvents.h"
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
