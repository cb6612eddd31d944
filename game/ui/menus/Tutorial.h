// Tutorial: the first-play overlay ("UI/[Tutorial]") that explains each touch control the first time
// it is on screen in a level; each confirmed step is stored by TutorialServices and never shown
// again. Depends on TutorialServices, the level's touch controls (game/controller) and engine/ui.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/controller/InputType.h"

namespace Tavro {

/// Main thread only.
class Tutorial : public eng::Component {
 public:
  std::string KindName() const override { return "Tutorial"; }

  /// Scene path of the HUD's touch controls.
  static constexpr const char* TriggerPath = "Canvas/Main/Input";
  /// The explanation of each step (ids 0..4).
  static const std::array<const char*, 5> Descs;

  eng::Ref<eng::Text> _txtDesc;
  /// The box behind the text (shown and hidden with it; may be unset).
  eng::Ref<eng::GameObject> descBox;
  /// The confirm button.
  eng::Ref<eng::Button> _verifyObject;
  /// One pointer per step, pointing at its control.
  std::vector<eng::Ref<eng::GameObject>> StepObjects;

  std::vector<int> _currentListSteps;
  eng::Ref<eng::GameObject> _inputObject;
  bool _isBeingVerify = false;
  int _currentStepId = -1;

  void Awake() override;
  void Start() override;
  void Update() override;

  /// The steps of the controls this level has (MoveRight adds none).
  void FindStepsAtStart();
  void RemoveVerifiedSteps();
  /// Whether a control of the step's kind is shown now.
  bool IsInputActive(int stepId) const;
  /// Shows the step's text, pointer and the confirm button.
  void ProgressVerifyStep(int stepId);
  /// The confirm button: the step is stored as done; the overlay goes once all five are.
  void VerifyStep();

  /// The step of a control kind, -1 for none.
  static int StepOf(InputType type);

 private:
  eng::Routine StartRoutine();
  void HideStep();
};

}  // namespace Tavro
