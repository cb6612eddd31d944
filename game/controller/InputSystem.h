// InputSystem: the level's touch buttons by type, and the axis, click and hold queries of the movements.
// Depends on InputComponent and the scene singleton holders.
#pragma once

#include <map>

#include "engine/core/Object.h"
#include "game/controller/InputComponent.h"
#include "sdk/core/Holders/SceneSingletons.h"

namespace Tavro {

/// Scene service reached through InputSystem::Instance() (a HumbleSingleton: null, logged, when the
/// level has no touch controls). Collects every InputComponent of the loaded scenes, hidden ones
/// included, when first enabled. Queries of a type without a button answer "not pressed".
class InputSystem : public Essentials::Scripts::Tools::HumbleSingleton<InputSystem> {
 public:
  std::string KindName() const override { return "InputSystem"; }

  void Start() override;

  /// The button of that type, or null.
  InputComponent* GetInputComponent(InputType type);
  /// Shows or hides the button's object.
  void Active(InputType type, bool active);
  /// +1 while MoveRight is used, -1 while MoveLeft is, 0 for neither or both.
  float GetAxis01();
  /// Clicked this frame.
  bool GetInput(InputType type);
  /// Held now.
  bool GetInputHold(InputType type);
  /// Ends the clicks of this frame.
  void ProcessDone();
  /// Releases every button.
  void RealeaseAll();
  /// Adds the buttons found in the loaded scenes (done in Start; callable earlier by tests).
  void Collect();

 private:
  std::map<InputType, eng::Ref<InputComponent>> _inputConponents;
  bool _collected = false;
};

}  // namespace Tavro
