// The controls tutorial overlay.
#include "game/ui/menus/Tutorial.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/controller/InputComponent.h"
#include "game/ui/feedback/AudioWrapper.h"
#include "game/ui/menus/TutorialServices.h"

namespace Tavro {

const std::array<const char*, 5> Tutorial::Descs = {
    "Touch (hold) the navigation buttons to move left and right",
    "Hold the jump button for higher jump",
    "Activated skill. Shoot at enemies with fireball",
    "Go down the pipe to explore",
    "Activate Tethra. Use it to eliminate enemy ahead",
};

// The result indexes Descs and StepObjects and is the id TutorialServices stores, so renumbering
// the steps would change the meaning of progress already saved.
int Tutorial::StepOf(InputType type) {
  switch (type) {
    case InputType::MoveLeft:
      return 0;
    case InputType::Jump:
      return 1;
    case InputType::Shoot:
      return 2;
    case InputType::GoDown:
      return 3;
    case InputType::Punch:
      return 4;
    // The text of step 0 explains both directions, so the right button needs no step of its own.
    case InputType::MoveRight:
      break;
  }
  return -1;
}

void Tutorial::Awake() {
  if (_verifyObject) _verifyObject->onClick.Add(this, [this] { VerifyStep(); });
  HideStep();
}

void Tutorial::Start() { StartCoroutine(StartRoutine()); }

// Looks for the controls one frame after Start rather than in it.
eng::Routine Tutorial::StartRoutine() {
  co_await eng::NextFrame{};
  FindStepsAtStart();
}

// Reads only the direct children of the controls' object, whereas IsInputActive searches its whole
// subtree. When the object is not found the list stays empty and Update shows nothing.
void Tutorial::FindStepsAtStart() {
  _currentListSteps.clear();
  _inputObject = eng::GameObject::Find(TriggerPath);
  if (_inputObject) {
    eng::Transform* t = _inputObject->transform();
    for (int i = 0; i < t->childCount(); ++i) {
      auto* control = t->GetChild(i)->gameObject()->GetComponent<InputComponent>();
      if (!control) continue;
      const int step = StepOf(control->type);
      // Two controls of the same kind add their step once.
      if (step >= 0 && std::find(_currentListSteps.begin(), _currentListSteps.end(), step) == _currentListSteps.end())
        _currentListSteps.push_back(step);
    }
  }
  RemoveVerifiedSteps();
}

void Tutorial::RemoveVerifiedSteps() {
  std::erase_if(_currentListSteps, [](int step) { return TutorialServices::IsStepVerified(step); });
}

bool Tutorial::IsInputActive(int stepId) const {
  if (!_inputObject) return false;
  for (InputComponent* control : _inputObject->GetComponentsInChildren<InputComponent>(false))
    if (StepOf(control->type) == stepId) return true;
  return false;
}

// Looks on every tenth frame for a step whose control is on screen, and shows one at a time. With
// steps 0 and 1 both waiting, step 0 is shown, the flag stops the loop, and step 1 waits until
// VerifyStep clears it.
void Tutorial::Update() {
  if (eng::Time::frameCount() % 10 != 0) return;
  for (int step : _currentListSteps) {
    if (_isBeingVerify) return;
    if (TutorialServices::IsStepVerified(step) || !IsInputActive(step)) continue;
    _isBeingVerify = true;
    ProgressVerifyStep(step);
  }
}

void Tutorial::ProgressVerifyStep(int stepId) {
  if (stepId < 0 || stepId >= static_cast<int>(Descs.size())) return;
  _currentStepId = stepId;
  if (_txtDesc) {
    _txtDesc->SetText(Descs[static_cast<std::size_t>(stepId)]);
    _txtDesc->gameObject()->SetActive(true);
  }
  if (descBox) descBox->SetActive(true);
  // The pointer list is filled separately from the texts and may be shorter; a step without a
  // pointer still shows its text.
  if (stepId < static_cast<int>(StepObjects.size()) && StepObjects[static_cast<std::size_t>(stepId)])
    StepObjects[static_cast<std::size_t>(stepId)]->SetActive(true);
  if (_verifyObject) _verifyObject->gameObject()->SetActive(true);
}

void Tutorial::HideStep() {
  if (_txtDesc) _txtDesc->gameObject()->SetActive(false);
  if (descBox) descBox->SetActive(false);
  for (auto& pointer : StepObjects)
    if (pointer) pointer->SetActive(false);
  if (_verifyObject) _verifyObject->gameObject()->SetActive(false);
}

// Hides the step, stores it, then removes it from the list. Clearing the flag is what lets Update
// show the next step. The overlay turns off only when all five are stored, so in a level with
// fewer controls it stays active but empty.
void Tutorial::VerifyStep() {
  if (!_isBeingVerify || _currentStepId < 0) return;  // a second tap on the same step
  if (auto* audio = AudioWrapper::TryInstance()) audio->PlaySFX(SFX::Tap);
  HideStep();
  TutorialServices::VerifyStep(_currentStepId);
  std::erase(_currentListSteps, _currentStepId);
  _currentStepId = -1;
  _isBeingVerify = false;
  if (TutorialServices::IsVerified()) gameObject()->SetActive(false);
}

}  // namespace Tavro
