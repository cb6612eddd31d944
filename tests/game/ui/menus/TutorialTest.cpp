// The controls tutorial: the stored steps read from damaged text without a throw, counted by
// distinct ids, and the overlay showing each control's step once, stored, and made again in a later
// level while steps are left.
#include "engine/core/Debug.h"
#include "engine/store/StoredSettings.h"
#include "engine/ui/CanvasScaler.h"
#include "game/controller/InputComponent.h"
#include "game/ui/menus/Tutorial.h"
#include "game/ui/menus/TutorialServices.h"
#include "tests/game/ui/menus/MenusTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

class TutorialSteps : public MenuTest {
 protected:
  void TearDown() override {
    eng::Debug::SetSink(nullptr);
    TutorialServices::Steps.clear();
    MenuTest::TearDown();
  }
  /// A HUD with the touch controls of `shown` active and of `hidden` inactive under Canvas/Main/Input.
  eng::GameObject* MakeHud(std::initializer_list<InputType> shown, std::initializer_list<InputType> hidden) {
    auto* canvas = eng::GameObject::Create("Canvas");
    canvas->AddComponent<eng::CanvasScaler>();
    auto* main = eng::GameObject::Create("Main", canvas->transform());
    auto* input = eng::GameObject::Create("Input", main->transform());
    auto add = [&](InputType type, bool active) {
      auto* go = eng::GameObject::Create("Control", input->transform());
      go->AddComponent<InputComponent>()->type = type;
      go->SetActive(active);
    };
    for (InputType t : shown) add(t, true);
    for (InputType t : hidden) add(t, false);
    return canvas;
  }
  Tutorial* Overlay() { return eng::FindObjectOfType<Tutorial>(); }
};

TEST_F(TutorialSteps, StoredTextIsReadWithoutAThrowAndStepsCountOnce) {
  struct Case {
    const char* stored;
    std::vector<int> steps;
    bool verified;
    int errors;
  };
  const Case cases[] = {
      {"", {}, false, 0},
      {"0|1|", {0, 1}, false, 0},
      {"x|", {}, false, 1},
      {"0|0|0|0|0|", {0, 0, 0, 0, 0}, false, 0},
      {"9|", {}, false, 1},
      {"4|x|2|-1|", {4, 2}, false, 2},
      {"3|1|0|4|2|", {3, 1, 0, 4, 2}, true, 0},
      {"99999999999999999999|", {}, false, 1},
  };
  int errors = 0;
  eng::Debug::SetSink([&](eng::LogLevel level, std::string_view) {
    if (level == eng::LogLevel::Error) ++errors;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    errors = 0;
    eng::StoredSettings::SetString(TutorialServices::kStoreKey, c.stored);
    ASSERT_NO_THROW(TutorialServices::VerifyTutorial());
    EXPECT_EQ(TutorialServices::Steps, c.steps);
    EXPECT_EQ(TutorialServices::IsVerified(), c.verified);
    EXPECT_EQ(errors, c.errors);
  }
  // "0|0|0|0|0|" holds step 0 only: verifying it again adds nothing, a new step is stored after it.
  eng::StoredSettings::SetString(TutorialServices::kStoreKey, "0|1|");
  TutorialServices::VerifyTutorial();
  EXPECT_TRUE(TutorialServices::IsStepVerified(0) && TutorialServices::IsStepVerified(1));
  TutorialServices::VerifyStep(1);
  TutorialServices::VerifyStep(3);
  EXPECT_EQ(eng::StoredSettings::GetString(TutorialServices::kStoreKey), "0|1|3|");
}

TEST_F(TutorialSteps, EachShownControlsStepIsShownOnceAndStored) {
  TutorialServices::VerifyTutorial();  // nothing stored yet
  eng::GameObject* hud = MakeHud({InputType::MoveLeft, InputType::MoveRight, InputType::Jump}, {InputType::Punch});
  TutorialServices::InitTutorialIfNeeded();
  Tutorial* overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  Frames(12);
  EXPECT_EQ(overlay->_currentListSteps, (std::vector<int>{0, 1, 4}));
  ASSERT_TRUE(overlay->_isBeingVerify);
  EXPECT_EQ(overlay->_currentStepId, 0);
  EXPECT_EQ(overlay->_txtDesc->text, Tutorial::Descs[0]);
  EXPECT_TRUE(overlay->_verifyObject->gameObject()->activeSelf());
  EXPECT_TRUE(overlay->StepObjects[0]->activeSelf());
  ASSERT_TRUE(overlay->_verifyObject->Press());
  overlay->VerifyStep();  // a second tap confirms nothing more
  EXPECT_EQ(eng::StoredSettings::GetString(TutorialServices::kStoreKey), "0|");
  Frames(12);
  EXPECT_EQ(overlay->_currentStepId, 1);
  overlay->VerifyStep();
  Frames(30);
  EXPECT_FALSE(overlay->_isBeingVerify) << "the punch control is hidden: its step waits";
  EXPECT_TRUE(overlay->gameObject()->activeSelf());
  EXPECT_EQ(eng::StoredSettings::GetString(TutorialServices::kStoreKey), "0|1|");
  // The next start reads the two steps back; a level with every control shows only the rest.
  TutorialServices::VerifyTutorial();
  EXPECT_EQ(TutorialServices::Steps, (std::vector<int>{0, 1}));
  eng::Destroy(overlay->gameObject());
  eng::Destroy(hud);  // the next level
  Frames(1);
  MakeHud({InputType::MoveLeft, InputType::Jump, InputType::Shoot, InputType::GoDown, InputType::Punch}, {});
  TutorialServices::InitTutorialIfNeeded();
  Frames(2);
  overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->_currentListSteps, (std::vector<int>{2, 3, 4}));
  for (int step : {2, 3, 4}) {
    Frames(12);
    ASSERT_EQ(overlay->_currentStepId, step);
    overlay->VerifyStep();
  }
  EXPECT_TRUE(TutorialServices::IsVerified());
  EXPECT_FALSE(overlay->gameObject()->activeSelf());
  // Verified: no overlay is made any more.
  eng::Destroy(overlay->gameObject());
  Frames(1);
  Frames(1);
  TutorialServices::InitTutorialIfNeeded();
  Frames(1);
  EXPECT_EQ(Overlay(), nullptr);
}

}  // namespace
}  // namespace Testing
