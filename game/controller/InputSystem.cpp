// The level's buttons by type and the movements' input queries.
#include "game/controller/InputSystem.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace Tavro {

// The buttons are gathered once, here or in whichever query runs first, because lookups pass
// through Collect; a query made before Start therefore already finds them.
void InputSystem::Start() { Collect(); }

void InputSystem::Collect() {
  if (_collected) return;
  _collected = true;
  for (InputComponent* button : eng::FindObjectsOfType<InputComponent>(true)) {
    // emplace leaves an existing entry alone: with two Jump buttons the first one found stays
    // registered and the second only produces the warning.
    auto [it, added] = _inputConponents.emplace(button->type, button);
    if (!added)
      eng::Debug::LogWarning("InputSystem: a second " + std::string(InputTypeName(button->type)) + " button at '" +
                             button->gameObject()->Path() + "' is ignored (the first is '" +
                             it->second->gameObject()->Path() + "')");
  }
}

InputComponent* InputSystem::GetInputComponent(InputType type) {
  Collect();
  auto it = _inputConponents.find(type);
  return it == _inputConponents.end() ? nullptr : it->second.get();
}

void InputSystem::Active(InputType type, bool active) {
  if (InputComponent* button = GetInputComponent(type)) button->gameObject()->SetActive(active);
}

float InputSystem::GetAxis01() {
  InputComponent* right = GetInputComponent(InputType::MoveRight);
  InputComponent* left = GetInputComponent(InputType::MoveLeft);
  // IsUse also counts a click, so a tap already let go still steers until ProcessDone. Right alone
  // gives 1 - 0 = 1, both give 1 - 1 = 0.
  return (right && right->IsUse() ? 1.0f : 0.0f) - (left && left->IsUse() ? 1.0f : 0.0f);
}

bool InputSystem::GetInput(InputType type) {
  InputComponent* button = GetInputComponent(type);
  return button && button->IsClick();
}

bool InputSystem::GetInputHold(InputType type) {
  InputComponent* button = GetInputComponent(type);
  return button && button->IsHold();
}

void InputSystem::ProcessDone() {
  // Only clicks end here, so a held MoveRight keeps the axis at 1. Call it after the frame's
  // GetInput queries, or a fresh tap is lost before it is read.
  for (InputType type : {InputType::MoveRight, InputType::MoveLeft, InputType::Jump, InputType::Shoot,
                         InputType::GoDown, InputType::Punch})
    if (InputComponent* button = GetInputComponent(type)) button->ProcessDone();
}

void InputSystem::RealeaseAll() {
  // Every registered button, whichever types the level's controls happen to have.
  Collect();
  for (auto& [type, button] : _inputConponents)
    if (button) button->Realease();
}

}  // namespace Tavro
