// Selectable, Button and Toggle: interaction state, click listeners and on/off switches.
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"

namespace eng {
namespace {
// Tracks which pointers hover over and hold a widget, and works out its state and tint from those
// id lists whenever needed instead of storing the state. Button and Toggle add what a click does.
// Toggle changes run through one setter, which updates the graphic, lets the group switch the
// others off and then raises the event. A toggle registers with its group while enabled, so the
// group acts on its enabled members.
void AddId(std::vector<int>& v, int id) {
  if (std::find(v.begin(), v.end(), id) == v.end()) v.push_back(id);
}
void RemoveId(std::vector<int>& v, int id) { std::erase(v, id); }
// Alpha is scaled too, so a multiplier of 0.5 also halves the opacity.
Color Scaled(Color c, float m) { return {c.r * m, c.g * m, c.b * m, c.a * m}; }
}  // namespace

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::GroupAllowsInteraction(gameObject()); }

// Pressed needs the same pointer to hold and hover. If pointer 1 presses and slides off while
// pointer 2 hovers, the result is Highlighted, though isPressed() stays true; sliding pointer 1
// back gives Pressed again.
SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  for (int id : _pressedBy)
    if (std::find(_hoveredBy.begin(), _hoveredBy.end(), id) != _hoveredBy.end()) return SelectionState::Pressed;
  if (!_hoveredBy.empty()) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::ApplyTransition() {
  // The graphic may be added after the selectable (its Awake then found none).
  if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
  Graphic* g = targetGraphic.get();
  if (!g || transition != Transition::ColorTint) return;
  Color c = colors.normalColor;
  switch (currentSelectionState()) {
    case SelectionState::Normal:
      c = colors.normalColor;
      break;
    case SelectionState::Highlighted:
      c = colors.highlightedColor;
      break;
    case SelectionState::Pressed:
      c = colors.pressedColor;
      break;
    case SelectionState::Disabled:
      c = colors.disabledColor;
      break;
  }
  g->SetTint(Scaled(c, colors.colorMultiplier));
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  World::Current().GetOrAddSystem<UISystem>()->RegisterSelectable(this);
  ApplyTransition();
}

void Selectable::OnDisable() {
  // A hidden widget forgets its pointers: shown again, it starts in the normal state.
  _pressedBy.clear();
  _hoveredBy.clear();
  // Uses an existing UI system only, whereas OnEnable creates one if needed.
  if (auto* ui = UISystem::Current()) ui->UnregisterSelectable(this);
  ApplyTransition();
}

void Selectable::OnPointerDown(const PointerEventData& data) {
  if (!IsInteractable()) return;
  AddId(_pressedBy, data.pointerId);
  ApplyTransition();
}

void Selectable::OnPointerUp(const PointerEventData& data) {
  // Not guarded by IsInteractable: a widget disabled in mid-press must still drop the pointer, or
  // its id would stay in the list.
  RemoveId(_pressedBy, data.pointerId);
  ApplyTransition();
}

void Selectable::OnPointerEnter(const PointerEventData& data) {
  AddId(_hoveredBy, data.pointerId);
  ApplyTransition();
}

void Selectable::OnPointerExit(const PointerEventData& data) {
  RemoveId(_hoveredBy, data.pointerId);
  ApplyTransition();
}

bool Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

void Button::OnPointerClick(const PointerEventData& /*data*/) { Press(); }

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool notify) {
  if (value == _isOn) return;
  ToggleGroup* g = _group.get();
  // Refuses to leave an active group with none on. The group lifts this for its own calls by
  // setting allowSwitchOff for their duration.
  if (!value && g && !g->allowSwitchOff && isActiveAndEnabled()) return;
  // Stored before any callback runs, so a listener that reads isOn sees the new value and one that
  // sets the same value again returns at once.
  _isOn = value;
  UpdateGraphic();
  // The others go off before this toggle's own event. With A on and B clicked, A reports false
  // first, then B reports true.
  if (value && g) g->NotifyToggleOn(this, notify);
  if (notify) onValueChanged.Invoke(value);
}

void Toggle::UpdateGraphic() {
  if (Graphic* g = graphic.get()) g->SetEnabled(_isOn);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = _group.get()) old->Unregister(this);
  _group = group;
  // An inactive toggle only remembers the group; OnEnable registers it later.
  if (group && isActiveAndEnabled()) {
    group->Register(this);
    if (_isOn) group->NotifyToggleOn(this, true);
  }
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = _group.get()) {
    g->Register(this);
    // When several toggles start on, the last one enabled wins and turns the others off.
    if (_isOn) g->NotifyToggleOn(this, true);
  }
  UpdateGraphic();
}

void Toggle::OnDisable() {
  // The group reference is kept, so enabling the toggle again rejoins it, at the end of the order.
  if (ToggleGroup* g = _group.get()) g->Unregister(this);
  Selectable::OnDisable();
}

void Toggle::OnPointerClick(const PointerEventData& /*data*/) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!_isOn);
}

// Builds a separate list without dead references, so a callback that joins or leaves the group
// does not disturb a loop over the result.
std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> out;
  for (const auto& t : _toggles)
    if (Toggle* p = t.get()) out.push_back(p);
  return out;
}

bool ToggleGroup::AnyTogglesOn() const {
  for (Toggle* t : toggles())
    if (t->isOn()) return true;
  return false;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  bool keep = allowSwitchOff;
  // Without this, Set would refuse to turn off an active toggle. Toggles already off return early
  // in Set and raise nothing.
  allowSwitchOff = true;
  for (Toggle* t : toggles()) t->Set(false, sendCallback);
  allowSwitchOff = keep;
}

void ToggleGroup::Register(Toggle* t) {
  std::erase_if(_toggles, [](const Ref<Toggle>& r) { return r == nullptr; });
  for (const auto& r : _toggles)
    if (r.get() == t) return;
  _toggles.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
  std::erase_if(_toggles, [t](const Ref<Toggle>& r) { return r == nullptr || r.get() == t; });
}

// Turns off everything but the given toggle. It cannot recurse through Set, which calls back here
// only for a value of true.
void ToggleGroup::NotifyToggleOn(Toggle* on, bool sendCallback) {
  bool keep = allowSwitchOff;
  allowSwitchOff = true;
  for (Toggle* t : toggles())
    if (t != on) t->Set(false, sendCallback);
  allowSwitchOff = keep;
}

}  // namespace eng
